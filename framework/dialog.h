#pragma once

#include <windows.h>

#include <vector>

#include "window.h"

class CDialog;

// One round of dialog data exchange: from the controls into the dialog's fields when
// saving, the other way when initialising.
class CDataExchange {
public:
    CDataExchange(CDialog* dialog, bool saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;

    // Marks the exchange as failed; the exchange goes on with the next field.
    void Fail() { m_failed = true; }
    bool Failed() const { return m_failed; }

private:
    bool m_failed = false;
};

// Attaches `control` to the dialog's control `id`, unless it is attached already.
// A missing control fails the exchange and leaves `control` unattached.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// A modal dialog built from a dialog template in the program's resources. DoModal runs
// it with its own message loop; OK and Cancel end it.
class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr)
        : m_templateId(templateId), m_pParentWnd(parent) {}
    ~CDialog() override = default;

    // Creates the dialog, runs it until EndDialog and destroys its window. Returns the
    // result given to EndDialog, or -1 if the dialog could not be created or the thread
    // was asked to quit (WM_QUIT is then posted again for the caller's loop).
    INT_PTR DoModal();

    // Ends the modal run once the current message has been handled.
    void EndDialog(INT_PTR result);

    // Runs the data exchange; returns false if it failed.
    bool UpdateData(bool saveAndValidate = true);

    bool OnCmdMsg(UINT id, UINT code) override;

protected:
    const MessageMap* GetMessageMap() const override;
    virtual void DoDataExchange(CDataExchange* pDX);
    // Runs the data exchange into the controls. Returning true lets the system put the
    // focus on the first control of the tab order.
    virtual bool OnInitDialog();
    // Called for every message the modal loop takes, before the dialog manager sees it.
    // Returns true when it handled the message itself.
    virtual bool PreTranslateMessage(const MSG& msg);

    virtual void OnOK();
    virtual void OnCancel();
    void OnPaint() { Default(); }

    static const MessageMap messageMap;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleInitDialog(HWND window);
    INT_PTR HandleMessage(UINT message, WPARAM wParam);
    INT_PTR RunModalLoop();
    bool MayCentre(const RECT& rectBeforeInit) const;
    void CentreInWorkArea();
    bool IsOwnWindow(HWND window) const;
    void OnDestroyed();
    void WithdrawAsMainWindow();

    friend void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

    static const MessageMapEntry messageEntries[];

    UINT m_templateId;
    CWnd* m_pParentWnd;
    bool m_endRequested = false;
    INT_PTR m_modalResult = -1;
    // Controls attached by data exchange; detached when the dialog window is destroyed, so
    // that a second run attaches them to the new window's controls.
    std::vector<CWnd*> m_boundControls;
};

// Where a window of `size` sits when centred in `area`: integer halves of the space
// left over, kept inside the area's top-left corner when the window is the larger.
POINT CentredPosition(const RECT& area, SIZE size);
