#pragma once

#include <windows.h>

#include <string_view>

enum class ClipboardResult {
    kCopied,
    kCannotOpen,
    kNoMemory,
    kRefused,  // the clipboard did not take the block; it was left empty
};

// Replaces the clipboard's content with `text` as CF_UNICODETEXT: a block of
// (text.size() + 1) 16-bit units ending in the text's NUL. The system serves the same text
// as CF_TEXT to programs that ask for 8-bit text. The clipboard is closed again on every
// path before this returns, so the caller may report the result in a message box.
ClipboardResult PutTextOnClipboard(HWND owner, std::u16string_view text);
