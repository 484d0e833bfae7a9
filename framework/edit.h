#pragma once

#include <windows.h>

#include "window.h"

// A multi-line edit control as the dialog's text boxes use it: each call is one
// synchronous message to the control.
class CEdit : public CWnd {
public:
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }

    // Sets the most characters the user may type or paste, and EM_REPLACESEL may insert;
    // 0 lifts the limit to the system's largest (WM_SETTEXT is never limited).
    void SetLimitText(UINT maxCharacters) const { SendMessage(EM_SETLIMITTEXT, maxCharacters); }

    // Selects the characters from `start` up to `end`; 0, -1 selects everything.
    void SetSel(int start, int end) const { SendMessage(EM_SETSEL, start, end); }

    void ReplaceSel(const wchar_t* text, bool canUndo = false) const {
        SendMessage(EM_REPLACESEL, canUndo ? TRUE : FALSE, reinterpret_cast<LPARAM>(text));
    }
};
