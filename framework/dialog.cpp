/*
 * Runs a modal dialog on a window created as modeless: DoModal creates it, disables the owner and
 * pumps messages until EndDialog sets a flag or the window is gone. DialogProc finds the object
 * through DWLP_USER and hands it each message for look-up in the message map; a command that finds
 * no handler there goes on to the application. Data exchange attaches control objects to the
 * window's controls, and WM_NCDESTROY detaches them, so that the same object can run again.
 */
#include "dialog.h"

#include <algorithm>

#include "framework/app.h"

namespace {

bool IsMultiLineEdit(HWND window) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, static_cast<int>(std::size(className)));
    // The class comes first because the low style bits mean something different in each window
    // class. A longer class name is cut to 15 characters, which still cannot equal "Edit".
    return CompareStringOrdinal(className, -1, L"Edit", -1, TRUE) == CSTR_EQUAL &&
           (GetWindowLongW(window, GWL_STYLE) & ES_MULTILINE) != 0;
}

bool IsModifierDown() {
    // GetKeyState sets the top bit of its 16-bit result while the key is down, which makes the
    // value negative.
    return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
}

// A dialog procedure returns most results through DWLP_MSGRESULT and TRUE; these few
// messages take the procedure's return value itself as their result.
bool ReturnsResultDirectly(UINT message) {
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
           message == WM_COMPAREITEM || message == WM_VKEYTOITEM || message == WM_CHARTOITEM ||
           message == WM_QUERYDRAGICON || message == WM_INITDIALOG;
}

}  // namespace

// The rows point to virtual members, so a derived class's override of OnOK or OnCancel runs
// without a row of its own.
const MessageMapEntry CDialog::messageEntries[] = {
    CommandEntry<&CDialog::OnOK>(IDOK),
    CommandEntry<&CDialog::OnCancel>(IDCANCEL),
};

const MessageMap CDialog::messageMap{&CWnd::messageMap, CDialog::messageEntries};

const MessageMap* CDialog::GetMessageMap() const { return &messageMap; }

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    // UpdateData can run the exchange many times for one window; returning here keeps the control
    // from being listed twice in m_boundControls.
    if (control.m_hWnd != nullptr) {
        return;
    }
    HWND item = GetDlgItem(pDX->m_pDlgWnd->m_hWnd, id);
    if (item == nullptr) {
        pDX->Fail();
        return;
    }
    control.Attach(item);
    pDX->m_pDlgWnd->m_boundControls.push_back(&control);
}

INT_PTR CDialog::DoModal() {
    // Reset before the window is created, not after: OnInitDialog runs inside CreateDialogParamW
    // and may already call EndDialog, whose result must survive.
    m_endRequested = false;
    m_modalResult = -1;
    HWND owner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
    HWND window = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_templateId),
                                     owner, &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    INT_PTR result = -1;
    if (window != nullptr) {
        if (owner != nullptr) {
            EnableWindow(owner, FALSE);
        }
        result = RunModalLoop();
        // The owner is enabled before the dialog goes, so that it gets the activation.
        if (owner != nullptr) {
            EnableWindow(owner, TRUE);
        }
        // The window may have been destroyed while the loop ran, which also ends the loop.
        if (IsWindow(window)) {
            DestroyWindow(window);
        }
    }
    WithdrawAsMainWindow();
    return result;
}

void CDialog::EndDialog(INT_PTR result) {
    m_modalResult = result;
    m_endRequested = true;
    if (m_hWnd == nullptr) {
        return;
    }
    // Only hidden here; DoModal destroys the window after the loop, so the handler that called
    // this can still use it.
    ShowWindow(m_hWnd, SW_HIDE);
    // Wakes the modal loop when this was called from a message sent by another thread,
    // which GetMessage handles without returning.
    PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return !exchange.Failed();
}

bool CDialog::OnCmdMsg(UINT id, UINT code) {
    if (CWnd::OnCmdMsg(id, code)) {
        return true;
    }
    CWinApp* app = CWinApp::Current();
    return app != nullptr && app->OnCmdMsg(id, code);
}

void CDialog::DoDataExchange(CDataExchange*) {}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

bool CDialog::PreTranslateMessage(const MSG& msg) {
    // The modal loop takes messages for every window of the thread, so keys meant for a window
    // outside this dialog are left alone.
    if (msg.message != WM_KEYDOWN || !IsOwnWindow(msg.hwnd)) {
        return false;
    }
    // A multi-line edit box takes every key, Esc included; the dialog gets it first.
    if (msg.wParam == VK_ESCAPE && IsMultiLineEdit(msg.hwnd)) {
        // Sent as a click on Cancel would arrive, so Esc takes the same path through the message
        // map to OnCancel.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    }
    if (msg.wParam == VK_F1 && !IsModifierDown()) {
        SendMessage(WM_COMMAND, ID_HELP, 0);
        return true;
    }
    return false;
}

void CDialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        // Stored before initialisation, since the calls made there send further messages to this
        // procedure, which need the object.
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        return dialog->HandleInitDialog(window);
    }
    // Messages before WM_INITDIALOG (WM_SETFONT) find no object yet.
    auto* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    if (dialog == nullptr) {
        return FALSE;
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        dialog->OnDestroyed();
        return FALSE;
    }
    return dialog->HandleMessage(message, wParam);
}

INT_PTR CDialog::HandleInitDialog(HWND window) {
    // Attached first, because OnInitDialog and the data exchange it runs reach the window through
    // m_hWnd.
    Attach(window);
    RECT rectBeforeInit{};
    GetWindowRect(window, &rectBeforeInit);
    const bool focusFirstControl = OnInitDialog();
    if (MayCentre(rectBeforeInit)) {
        CentreInWorkArea();
    }
    return focusFirstControl ? TRUE : FALSE;
}

INT_PTR CDialog::HandleMessage(UINT message, WPARAM wParam) {
    if (message == WM_COMMAND) {
        return OnCmdMsg(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    }
    const MessageMapEntry* entry = FindEntry(message);
    if (entry == nullptr) {
        return FALSE;
    }
    LRESULT result = 0;
    // When RunHandler returns true the procedure answers FALSE, which leaves the message to the
    // dialog manager's default processing.
    if (RunHandler(*entry, result)) {
        return FALSE;
    }
    if (ReturnsResultDirectly(message)) {
        return static_cast<INT_PTR>(result);
    }
    SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR CDialog::RunModalLoop() {
    if (!IsWindowVisible(m_hWnd)) {
        ShowWindow(m_hWnd, SW_SHOWNORMAL);
    }
    MSG msg{};
    // The flag is tested before waiting for a message, so a dialog ended during its initialisation
    // returns without blocking.
    while (!m_endRequested && m_hWnd != nullptr) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return -1;
        }
        if (got == -1) {
            return -1;
        }
        if (PreTranslateMessage(msg) || IsDialogMessageW(m_hWnd, &msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // A window destroyed without EndDialog gives -1, not a stale result.
    return m_endRequested ? m_modalResult : -1;
}

// The system positions the dialog itself for the DS_ styles; a dialog that its own
// initialisation showed or moved, or that has an owner, stays where it is.
bool CDialog::MayCentre(const RECT& rectBeforeInit) const {
    if (GetWindow(m_hWnd, GW_OWNER) != nullptr || IsWindowVisible(m_hWnd)) {
        return false;
    }
    RECT rectNow{};
    GetWindowRect(m_hWnd, &rectNow);
    if (!EqualRect(&rectNow, &rectBeforeInit)) {
        return false;
    }
    const LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
    return (style & (DS_ABSALIGN | DS_CENTER | DS_CENTERMOUSE)) == 0;
}

void CDialog::CentreInWorkArea() {
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    const POINT position =
        CentredPosition(workArea, {window.right - window.left, window.bottom - window.top});
    SetWindowPos(m_hWnd, nullptr, position.x, position.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CDialog::IsOwnWindow(HWND window) const { return window == m_hWnd || IsChild(m_hWnd, window); }

void CDialog::OnDestroyed() {
    // The list holds plain pointers, so an attached control object must live until the window is
    // destroyed.
    for (CWnd* control : m_boundControls) {
        control->Detach();
    }
    m_boundControls.clear();
    Detach();
}

// The application must not keep pointing at a dialog whose run is over: the object
// may be gone soon after.
void CDialog::WithdrawAsMainWindow() {
    CWinApp* app = CWinApp::Current();
    if (app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
    }
}

POINT CentredPosition(const RECT& area, SIZE size) {
    LONG x = area.left + (area.right - area.left - size.cx) / 2;
    LONG y = area.top + (area.bottom - area.top - size.cy) / 2;
    // The lower bound is applied last, so the left edge wins. For an area from 0 to 800, a width
    // of 400 gives 200; a width of 1000 gives -100, then -200 from the right-hand bound, and
    // finally 0.
    x = std::max(std::min(x, area.right - size.cx), area.left);
    y = std::max(std::min(y, area.bottom - size.cy), area.top);
    return {x, y};
}
