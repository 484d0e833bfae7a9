#pragma once

#include <windows.h>

#include <string>

#include "message_map.h"
#include "window.h"

// The framework's standard Help command, raised by F1 in a dialog.
inline constexpr UINT ID_HELP = 0xE146;

// The program's application object. Exactly one exists, constructed before the
// program's entry; the entry calls its InitInstance.
class CWinApp : public CCmdTarget {
public:
    // Without a name the application is named after its executable file.
    explicit CWinApp(const wchar_t* appName = nullptr);
    ~CWinApp() override;

    // The application object, or nullptr before it is constructed.
    static CWinApp* Current();

    // Returning false ends the program without entering the message loop.
    virtual bool InitInstance();
    // The message loop, until WM_QUIT; returns the quit code.
    virtual int Run();

    // Names the registry root for the program's settings. Only recorded: nothing is
    // read from or written to the registry.
    void SetRegistryKey(const wchar_t* key);

    const std::wstring& AppName() const { return m_appName; }
    const std::wstring& RegistryKey() const { return m_registryKey; }

    // The default help handler: the program has no help, and says so.
    void OnHelp();

    // The program's main window, while there is one.
    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance;

private:
    std::wstring m_appName;
    std::wstring m_registryKey;
};

// What the program's entry does: InitInstance, then the message loop if it asks for
// one. Returns the process's exit code.
int RunApplication();
