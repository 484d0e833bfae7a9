#include "clipboard.h"

#include <cstring>

#include "system_services.h"

namespace {

// Fills a fresh block with the text and its NUL; returns null when the block cannot be
// had or locked.
HGLOBAL MakeTextBlock(std::u16string_view text) {
    HGLOBAL block = AllocateGlobal(GMEM_DDESHARE, (text.size() + 1) * sizeof(char16_t));
    if (block == nullptr) {
        return nullptr;
    }
    auto* units = static_cast<char16_t*>(GlobalLock(block));
    if (units == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(units, text.data(), text.size() * sizeof(char16_t));
    units[text.size()] = u'\0';
    GlobalUnlock(block);
    return block;
}

}  // namespace

ClipboardResult PutTextOnClipboard(HWND owner, std::u16string_view text) {
    if (!OpenClipboard(owner)) {
        return ClipboardResult::kCannotOpen;
    }
    EmptyClipboard();
    HGLOBAL block = MakeTextBlock(text);
    if (block == nullptr) {
        CloseClipboard();
        return ClipboardResult::kNoMemory;
    }
    // The clipboard owns the block once it accepts it; a refused block stays ours.
    if (HandToClipboard(CF_UNICODETEXT, block) == nullptr) {
        GlobalFree(block);
        CloseClipboard();
        return ClipboardResult::kRefused;
    }
    CloseClipboard();
    return ClipboardResult::kCopied;
}
