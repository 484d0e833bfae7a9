/*
 * Keeps one process-wide pointer to the application object and starts the program through it. The
 * constructor records the object, RunApplication lets its InitInstance decide whether to go on,
 * and Run then pumps messages until WM_QUIT. With no object constructed, RunApplication returns 0
 * at once.
 */
#include "framework/app.h"

namespace {

CWinApp* theApplication = nullptr;

std::wstring ExecutableStem() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    // A result equal to the buffer size means the path was cut off, so the buffer doubles and the
    // call repeats.
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
           path.size()) {
        path.resize(path.size() * 2);
    }
    path.resize(length);
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    if (const auto dot = name.rfind(L'.'); dot != std::wstring::npos) {
        name.resize(dot);
    }
    return name;
}

}  // namespace

CWinApp::CWinApp(const wchar_t* appName)
    : m_hInstance(GetModuleHandleW(nullptr)),
      m_appName(appName != nullptr ? appName : ExecutableStem()) {
    theApplication = this;
}

CWinApp::~CWinApp() {
    if (theApplication == this) {
        theApplication = nullptr;
    }
}

CWinApp* CWinApp::Current() { return theApplication; }

bool CWinApp::InitInstance() { return true; }

int CWinApp::Run() {
    MSG msg{};
    // Testing for more than 0 ends the loop on GetMessageW's error result, -1, as well as on
    // WM_QUIT.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void CWinApp::SetRegistryKey(const wchar_t* key) { m_registryKey = key; }

void CWinApp::OnHelp() {
    const std::wstring text = L"There is no help for " + m_appName + L".";
    HWND owner = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr;
    ::MessageBoxW(owner, text.c_str(), m_appName.c_str(), MB_OK | MB_ICONINFORMATION);
}

int RunApplication() {
    CWinApp* app = CWinApp::Current();
    if (app == nullptr || !app->InitInstance()) {
        return 0;
    }
    return app->Run();
}
