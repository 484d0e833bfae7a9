#pragma once

#include <windows.h>

#include "window.h"

// A multi-line edit control as the dialog's text boxes use it: each call is one
// synchronous message to the control.
class CEdit : public CWnd {
public:
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }

    // The character index of the first character of `line`.
    int LineIndex(int line) const { return static_cast<int>(SendMessage(EM_LINEINDEX, line)); }

    // The length of the line that holds `charIndex`, without its line break.
    int LineLength(int charIndex) const {
        return static_cast<int>(SendMessage(EM_LINELENGTH, charIndex));
    }

    // Copies up to `maxLength` characters of `line` into `buffer` (no terminator added);
    // the control reads the limit from the buffer's first 16-bit word.
    int GetLine(int line, wchar_t* buffer, int maxLength) const {
        *reinterpret_cast<WORD*>(buffer) = static_cast<WORD>(maxLength);
        return static_cast<int>(SendMessage(EM_GETLINE, line, reinterpret_cast<LPARAM>(buffer)));
    }

    // Sets the most characters the user may type or paste, and EM_REPLACESEL may insert;
    // 0 lifts the limit to the system's largest (WM_SETTEXT is never limited).
    void SetLimitText(UINT maxCharacters) const { SendMessage(EM_SETLIMITTEXT, maxCharacters); }

    // Selects the characters from `start` up to `end`; 0, -1 selects everything.
    void SetSel(int start, int end) const { SendMessage(EM_SETSEL, start, end); }

    void ReplaceSel(const wchar_t* text, bool canUndo = false) const {
        SendMessage(EM_REPLACESEL, canUndo ? TRUE : FALSE, reinterpret_cast<LPARAM>(text));
    }
};
