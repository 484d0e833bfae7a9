#pragma once

#include <windows.h>

#include <string>

#include "message_map.h"

// A window object: the handle of a window it is attached to, and the few calls the
// program makes on it. The window's lifetime is the system's; attaching does not own it.
class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override = default;

    HWND m_hWnd = nullptr;

    void Attach(HWND window) { m_hWnd = window; }
    HWND Detach();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }

    // The window's whole text: WM_GETTEXTLENGTH, then WM_GETTEXT.
    std::wstring GetWindowText() const;

    // A message box owned by this window, so that the window is disabled until the box
    // is closed. Returns the id of the button that closed it.
    int MessageBox(const wchar_t* text, const wchar_t* caption, UINT type = MB_OK) const {
        return ::MessageBoxW(m_hWnd, text, caption, type);
    }

    // Sets the icon shown in the title bar (small) or in Alt+Tab and the task bar (big).
    HICON SetIcon(HICON icon, bool big) {
        return reinterpret_cast<HICON>(
            SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
    }

protected:
    // Called from a message handler: the system's default processing handles the
    // current message after the handler returns, as if the map had no row for it.
    void Default();

    // Runs a handler with Default() available to it; returns whether the handler asked
    // for the default processing.
    bool RunHandler(const MessageMapEntry& entry, LRESULT& result);

private:
    bool* m_defaultRequested = nullptr;
};
