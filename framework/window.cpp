/*
 * Reads a window's text by messages, and carries a handler's request for default processing back
 * through a flag on RunHandler's stack.
 */
#include "window.h"

std::wstring CWnd::GetWindowText() const {
    // One more for the terminator: "abc" gets 4 characters, then WM_GETTEXT returns 3 and the
    // resize drops it.
    std::wstring text(static_cast<std::size_t>(SendMessage(WM_GETTEXTLENGTH)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessage(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

HWND CWnd::Detach() {
    HWND window = m_hWnd;
    m_hWnd = nullptr;
    return window;
}

void CWnd::Default() {
    // Null outside RunHandler, where a request has no effect.
    if (m_defaultRequested != nullptr) {
        *m_defaultRequested = true;
    }
}

bool CWnd::RunHandler(const MessageMapEntry& entry, LRESULT& result) {
    bool defaultRequested = false;
    // Handlers may cause nested messages; each keeps its own request.
    bool* outer = m_defaultRequested;
    m_defaultRequested = &defaultRequested;
    result = entry.handler(*this);
    m_defaultRequested = outer;
    return defaultRequested;
}
