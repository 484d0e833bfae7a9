#include "vandrel_dlg.h"

#include "minimised_icon.h"

const MessageMapEntry CVandrelDlg::messageEntries[] = {
    MessageEntry<&CVandrelDlg::OnPaint>(WM_PAINT),
    MessageEntry<&CVandrelDlg::OnQueryDragIcon>(WM_QUERYDRAGICON),
    CommandEntry<&CVandrelDlg::OnGeneratePairings>(IDC_GENERATE, BN_CLICKED),
    CommandEntry<&CVandrelDlg::OnCopyToClipboard>(IDC_COPY, BN_CLICKED),
    CommandEntry<&CVandrelDlg::OnAbout>(IDC_ABOUT, BN_CLICKED),
};

const MessageMap CVandrelDlg::messageMap{&CDialog::messageMap, CVandrelDlg::messageEntries};

CVandrelDlg::CVandrelDlg(CWnd* parent)
    : CDialog(IDD, parent),
      m_hIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

const MessageMap* CVandrelDlg::GetMessageMap() const { return &messageMap; }

void CVandrelDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INPUT_BOX, m_inputBox);
    DDX_Control(pDX, IDC_OUTPUT_BOX, m_outputBox);
}

bool CVandrelDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);
    // No roster the user can paste, and no pairing text, is cut at the boxes' default
    // limit of 30,000 characters.
    m_inputBox.SetLimitText(0);
    m_outputBox.SetLimitText(0);
    // The system puts the focus on the input box, the first control of the tab order.
    return true;
}

// Only a minimised window paints here: its icon, centred in the client area.
void CVandrelDlg::OnPaint() {
    if (!IsIconic(m_hWnd)) {
        CDialog::OnPaint();
        return;
    }
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const int iconWidth = GetSystemMetrics(SM_CXICON);
    const int iconHeight = GetSystemMetrics(SM_CYICON);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const POINT origin = MinimisedIconOrigin(client, iconWidth, iconHeight);
    DrawIcon(dc, origin.x, origin.y, m_hIcon);
    EndPaint(m_hWnd, &paint);
}

// The image the system shows while the user drags the minimised window.
HCURSOR CVandrelDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }
