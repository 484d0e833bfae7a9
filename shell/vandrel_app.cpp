#include "vandrel_app.h"

#include "vandrel_dlg.h"

CVandrelApp theApp;

const MessageMapEntry CVandrelApp::messageEntries[] = {
    CommandEntry<&CWinApp::OnHelp>(ID_HELP),
};

const MessageMap CVandrelApp::messageMap{&CWinApp::messageMap, CVandrelApp::messageEntries};

const MessageMap* CVandrelApp::GetMessageMap() const { return &messageMap; }

bool CVandrelApp::InitInstance() {
    CWinApp::InitInstance();
    SetRegistryKey(L"Local AppWizard-Generated Applications");

    CVandrelDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    // DoModal has withdrawn the dialog as the main window; the object goes here.
    return false;
}
