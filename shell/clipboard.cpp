#include "clipboard.h"

#include <cstring>

#include "system_services.h"

namespace {

// Fills a fresh block with the text and its NUL; returns null when the block cannot be
// had or locked.
HGLOBAL MakeTextBlock(std::string_view text) {
    HGLOBAL block = AllocateGlobal(GMEM_DDESHARE, text.size() + 1);
    if (block == nullptr) return nullptr;
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (bytes == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = '\0';
    GlobalUnlock(block);
    return block;
}

}  // namespace

ClipboardResult PutTextOnClipboard(HWND owner, std::string_view text) {
    if (!OpenClipboard(owner)) return ClipboardResult::kCannotOpen;
    EmptyClipboard();
    HGLOBAL block = MakeTextBlock(text);
    if (block == nullptr) {
        CloseClipboard();
        return ClipboardResult::kNoMemory;
    }
    // The clipboard owns the block once it accepts it; a refused block stays ours.
    if (SetClipboardData(CF_TEXT, block) == nullptr) GlobalFree(block);
    CloseClipboard();
    return ClipboardResult::kCopied;
}
