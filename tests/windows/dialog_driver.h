#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class CDialog;

namespace vandrel::testing {

// Raised on the script's thread when something it waits for does not happen in time,
// or cannot happen any more because the modal run has ended.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A message box as the user sees it.
struct MessageBoxView {
    HWND window = nullptr;
    HWND owner = nullptr;
    std::wstring caption;
    std::wstring text;
};

struct DriverState;

// What a script can do to the dialog under test, from its own thread. Calls that need
// the dialog's thread wait for it at most the driver's timeout, then raise ScriptError.
// Everything the dialog receives goes through its thread's message loop, as a user's
// input would, unless the call says it sends.
class DialogScript {
public:
    explicit DialogScript(DriverState& state) : state_(state) {}

    // The dialog window: the dialog thread's visible top-level dialog that is not a
    // message box. Waits until it is shown.
    HWND Dialog();
    HWND Item(int id);
    // The window that holds the keyboard focus on the dialog's thread, once the dialog
    // is shown.
    HWND Focus();

    std::wstring Text(HWND window) const;
    std::wstring ItemText(int id) { return Text(Item(id)); }

    // Sends a message and returns its result (SendMessage, with the timeout).
    LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Posts a message and waits until the dialog's thread has taken it (see Sync).
    void Post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Replaces a control's text (WM_SETTEXT).
    void SetText(int id, std::wstring_view text);
    // Types characters into a control, one WM_CHAR each; "\r" is the Enter key's.
    void Type(int id, std::wstring_view text);
    // Clicks a button (BM_CLICK). Returns once the click has been handled, or once the
    // command it runs waits in a message box of its own.
    void Click(int id);
    // Presses and releases a key in `target` (by default the window with the focus),
    // with the given modifier keys (VK_SHIFT, VK_CONTROL, VK_MENU) held down.
    void PressKey(UINT virtualKey, std::initializer_list<UINT> modifiers = {},
                  HWND target = nullptr);

    // Waits for a message box shown by the dialog's thread.
    MessageBoxView WaitForMessageBox();
    // Presses a button of a message box and waits until the box is gone.
    void CloseMessageBox(const MessageBoxView& box, int buttonId = IDOK);

    // Waits until the dialog's thread has taken every message posted to it so far:
    // what they caused has happened, or waits in a modal loop of its own.
    void Sync();
    // Waits until the modal run has returned.
    void WaitUntilEnded();
    bool Ended() const;

    // Where the window was when it was first shown, if the driver saw it shown.
    std::optional<RECT> RectWhenFirstShown(HWND window) const;

    // The clipboard's data in `format`, all the bytes of its memory block; nullopt when
    // the clipboard holds no data in that format.
    std::optional<std::string> ClipboardData(UINT format = CF_TEXT) const;

    std::chrono::milliseconds Timeout() const;

private:
    // Polls `ready` until it gives a value, the run ends, or the timeout passes.
    template <typename Value>
    Value WaitFor(const char* what, const std::function<std::optional<Value>()>& ready) const;

    DriverState& state_;
    HWND dialog_ = nullptr;
};

// Runs a dialog modally on the calling thread, the test's main thread, while a script
// drives it from a second thread. A script that returns, fails or times out while the
// dialog still runs ends the run (WM_QUIT), so that a failing test never hangs.
class DialogDriver {
public:
    explicit DialogDriver(std::chrono::milliseconds timeout = std::chrono::seconds(20))
        : timeout_(timeout) {}

    // `modalRun` shows the dialog modally and returns when it ends (DoModal, or a whole
    // InitInstance); Run returns its result.
    INT_PTR Run(const std::function<INT_PTR()>& modalRun,
                const std::function<void(DialogScript&)>& script);
    INT_PTR Run(CDialog& dialog, const std::function<void(DialogScript&)>& script);

private:
    std::chrono::milliseconds timeout_;
};

}  // namespace vandrel::testing
