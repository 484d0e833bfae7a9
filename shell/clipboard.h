#pragma once

#include <windows.h>

#include <string_view>

enum class ClipboardResult {
    kCopied,
    kCannotOpen,
    kNoMemory,
};

// Replaces the clipboard's content with `text` as CF_TEXT: a block of text.size() + 1
// bytes ending in the text's NUL. The clipboard is closed again on every path before
// this returns, so the caller may report the result in a message box.
ClipboardResult PutTextOnClipboard(HWND owner, std::string_view text);
