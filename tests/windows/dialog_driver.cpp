/*
 * Runs a modal dialog on the calling thread while a script on a second thread drives it with
 * window messages, as a user would. The script's actions post messages and then a numbered marker,
 * and wait until a hook on the dialog's thread has seen a message loop take that marker. One
 * shared state per run carries the marker counts, the end-of-run flag and the place where each
 * window was first shown. Waits poll against a timeout and throw on failure; the script's thread
 * turns the exception into a test failure and then makes the modal loop quit.
 */
#include "dialog_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "dialog.h"

namespace vandrel::testing {

// What the dialog's thread and the script's thread share during one run.
struct DriverState {
    // Must be built on the thread that will run the dialog, whose id it keeps as the target for
    // markers. A registered message number cannot clash with those the system or a control class
    // uses.
    explicit DriverState(std::chrono::milliseconds timeout)
        : timeout(timeout),
          uiThread(GetCurrentThreadId()),
          syncMessage(RegisterWindowMessageW(L"Vandrel.DialogDriver.Sync")) {}

    const std::chrono::milliseconds timeout;
    const DWORD uiThread;
    const UINT syncMessage;
    // Set by the dialog's thread once the modal call has returned; the script's waits poll it so
    // as not to sit out the timeout.
    std::atomic<bool> runEnded{false};
    // Markers are numbered from 1. syncTaken holds the highest number taken so far, so a marker is
    // through once syncTaken has reached its number.
    std::atomic<unsigned> syncPosted{0};
    std::atomic<unsigned> syncTaken{0};

    // Guards firstShown, which the hook fills on the dialog's thread and the script reads from its
    // own.
    mutable std::mutex mutex;
    std::map<HWND, RECT> firstShown;
};

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(5);

// The run in progress; its hooks live on the dialog's thread.
DriverState* activeState = nullptr;

// Sees every message a message loop of the dialog's thread takes, ours or a message
// box's: the script's sync markers are counted and turned into WM_NULL.
LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    // The hook also runs for messages that are only peeked at. Counting those would release the
    // script while the marker is still in the queue.
    if (code == HC_ACTION && wParam == PM_REMOVE && activeState != nullptr &&
        msg->message == activeState->syncMessage) {
        const auto token = static_cast<unsigned>(msg->wParam);
        unsigned taken = activeState->syncTaken.load();
        // Raises syncTaken to token but never lowers it: with 3 stored, token 2 changes nothing. A
        // failed exchange reloads taken, so the comparison is made afresh.
        while (taken < token && !activeState->syncTaken.compare_exchange_weak(taken, token)) {
        }
        msg->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Records where each window is when it is first shown.
LRESULT CALLBACK CallWindowHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && activeState != nullptr && call->message == WM_SHOWWINDOW &&
        call->wParam != FALSE) {
        RECT rect{};
        GetWindowRect(call->hwnd, &rect);
        std::lock_guard lock(activeState->mutex);
        // Keeps the first rectangle; hiding and showing the window again does not replace it.
        activeState->firstShown.try_emplace(call->hwnd, rect);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Makes a run's state the active one and hooks the calling thread for its duration.
class ActiveRun {
public:
    explicit ActiveRun(DriverState& state) {
        // Set before the hooks go in and cleared after they are out, as both hooks read it. Only
        // one run can be active at a time.
        activeState = &state;
        getMessageHook_ =
            SetWindowsHookExW(WH_GETMESSAGE, &GetMessageHook, nullptr, GetCurrentThreadId());
        callWindowHook_ =
            SetWindowsHookExW(WH_CALLWNDPROC, &CallWindowHook, nullptr, GetCurrentThreadId());
    }
    ~ActiveRun() {
        UnhookWindowsHookEx(callWindowHook_);
        UnhookWindowsHookEx(getMessageHook_);
        activeState = nullptr;
    }
    ActiveRun(const ActiveRun&) = delete;
    ActiveRun& operator=(const ActiveRun&) = delete;

private:
    HHOOK getMessageHook_ = nullptr;
    HHOOK callWindowHook_ = nullptr;
};

std::wstring ClassName(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

// #32770 is the system's window class for dialogs, message boxes included.
bool IsDialogWindow(HWND window) { return ClassName(window) == L"#32770"; }

std::vector<HWND> VisibleDialogsOf(DWORD thread) {
    std::vector<HWND> dialogs;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM found) {
            if (IsWindowVisible(window) && IsDialogWindow(window)) {
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    return dialogs;
}

// A message box is a dialog owned by another dialog of the same thread.
bool IsMessageBox(HWND window) {
    HWND owner = GetWindow(window, GW_OWNER);
    return owner != nullptr && IsDialogWindow(owner);
}

std::wstring WindowText(HWND window) {
    // One unit more than the length, for the terminating NUL, which the returned count leaves out:
    // "OK" needs a buffer of 3 and is cut back to 2.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The message text of a message box: its static text control, which has id 0xFFFF on
// Windows; failing that, the box's longest static text.
std::wstring MessageBoxText(HWND box) {
    if (HWND text = GetDlgItem(box, 0xFFFF); text != nullptr) return WindowText(text);
    std::wstring longest;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM found) {
            auto& best = *reinterpret_cast<std::wstring*>(found);
            if (ClassName(child) == L"Static") {
                std::wstring text = WindowText(child);
                if (text.size() > best.size()) best = std::move(text);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&longest));
    return longest;
}

// Holds modifier keys down, as the dialog's thread sees the keyboard, for its lifetime:
// the script's thread shares the dialog thread's input state and sets it.
class HeldModifiers {
public:
    HeldModifiers(DWORD uiThread, std::initializer_list<UINT> modifiers) : uiThread_(uiThread) {
        // Without modifiers nothing is attached or changed, and both flags stay false for the
        // destructor.
        if (modifiers.size() == 0) return;
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // gives this thread its queue
        attached_ = AttachThreadInput(GetCurrentThreadId(), uiThread_, TRUE) != FALSE;
        // Read only after attaching, so that the saved state is the one shared with the dialog's
        // thread.
        GetKeyboardState(saved_);
        BYTE state[256];
        std::copy(std::begin(saved_), std::end(saved_), std::begin(state));
        // The high bit of a key's byte means that the key is down.
        for (UINT key : modifiers) state[key] = 0x80;
        SetKeyboardState(state);
        changed_ = true;
    }
    ~HeldModifiers() {
        // Restored while still attached; after detaching, the call would no longer reach the
        // dialog thread's state.
        if (changed_) SetKeyboardState(saved_);
        if (attached_) AttachThreadInput(GetCurrentThreadId(), uiThread_, FALSE);
    }
    HeldModifiers(const HeldModifiers&) = delete;
    HeldModifiers& operator=(const HeldModifiers&) = delete;

private:
    DWORD uiThread_;
    bool attached_ = false;
    bool changed_ = false;
    BYTE saved_[256] = {};
};

}  // namespace

template <typename Value>
Value DialogScript::WaitFor(const char* what,
                            const std::function<std::optional<Value>()>& ready) const {
    const auto deadline = std::chrono::steady_clock::now() + state_.timeout;
    for (;;) {
        // The condition is tried before the end of the run and the deadline are looked at, so a
        // result that arrives just as the run ends still counts.
        if (std::optional<Value> value = ready()) return *value;
        if (state_.runEnded)
            throw ScriptError(std::string("the modal run ended while waiting for ") + what);
        if (std::chrono::steady_clock::now() > deadline)
            throw ScriptError(std::string("timed out waiting for ") + what);
        std::this_thread::sleep_for(kPollInterval);
    }
}

HWND DialogScript::Dialog() {
    // Found once and kept, so later calls neither search nor wait.
    if (dialog_ != nullptr) return dialog_;
    dialog_ = WaitFor<HWND>("the dialog to be shown", [this]() -> std::optional<HWND> {
        for (HWND window : VisibleDialogsOf(state_.uiThread)) {
            // The dialog may already have a message box open, which is visible on the same thread.
            if (!IsMessageBox(window)) return window;
        }
        return std::nullopt;
    });
    // Visible already while the system still sets the focus; ready once its thread runs
    // a message loop.
    Sync();
    return dialog_;
}

HWND DialogScript::Item(int id) {
    HWND item = GetDlgItem(Dialog(), id);
    if (item == nullptr) throw ScriptError("the dialog has no control " + std::to_string(id));
    return item;
}

HWND DialogScript::Focus() {
    Dialog();
    // GetFocus would report only the calling thread's own focus, so the dialog thread's is asked
    // for by id. The result is null when no window there has it.
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(state_.uiThread, &info) ? info.hwndFocus : nullptr;
}

std::wstring DialogScript::Text(HWND window) const {
    const auto length = static_cast<size_t>(Send(window, WM_GETTEXTLENGTH));
    std::wstring text(length + 1, L'\0');
    text.resize(static_cast<size_t>(
        Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

LRESULT DialogScript::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    DWORD_PTR result = 0;
    // Zero means a timeout or a failure; the window's own answer comes back in result, so an
    // answer of 0 is not mistaken for an error.
    if (SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL,
                            static_cast<UINT>(state_.timeout.count()), &result) == 0) {
        throw ScriptError("message " + std::to_string(message) + " was not answered");
    }
    return static_cast<LRESULT>(result);
}

void DialogScript::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessageW(window, message, wParam, lParam);
    // Returns once the message has been taken and a message loop runs again. That may be the loop
    // of a message box opened by the handler, so the handler itself need not have finished.
    Sync();
}

void DialogScript::SetText(int id, std::wstring_view text) {
    // A view need not end in NUL, but WM_SETTEXT reads up to one.
    const std::wstring terminated(text);
    Send(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(terminated.c_str()));
}

void DialogScript::Type(int id, std::wstring_view text) {
    HWND item = Item(id);
    // One WM_CHAR per UTF-16 unit, each with repeat count 1; a single marker after the last covers
    // them all.
    for (wchar_t character : text) PostMessageW(item, WM_CHAR, character, 1);
    Sync();
}

// Posted, not sent: a handler that opens a message box does not return until the box is closed,
// and a sent click would wait for it.
void DialogScript::Click(int id) { Post(Item(id), BM_CLICK); }

void DialogScript::PressKey(UINT virtualKey, std::initializer_list<UINT> modifiers, HWND target) {
    if (target == nullptr) target = Focus();
    if (target == nullptr) target = Dialog();
    const bool alt = std::find(modifiers.begin(), modifiers.end(), VK_MENU) != modifiers.end();
    // The key message's lParam has the repeat count in the low word, the scan code from bit 16,
    // the Alt flag in bit 29, and previous state and release in bits 30 and 31. With scan code
    // 0x1C and no Alt, the low 32 bits are 0x001C0001 for the press and 0xC01C0001 for the
    // release.
    const LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    const LPARAM context = alt ? KF_ALTDOWN << 16 : 0;
    const LPARAM released = (KF_REPEAT | KF_UP) << 16;
    // Lives until after Sync, so the modifiers are still down when the dialog's thread takes both
    // key messages.
    HeldModifiers held(state_.uiThread, modifiers);
    PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, 1 | scanCode | context);
    PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey,
                 1 | scanCode | context | released);
    Sync();
}

MessageBoxView DialogScript::WaitForMessageBox() {
    HWND box = WaitFor<HWND>("a message box", [this]() -> std::optional<HWND> {
        for (HWND window : VisibleDialogsOf(state_.uiThread)) {
            // Once the dialog is known, another visible dialog of its thread counts as the box.
            // Before that, only one owned by a dialog does, so that the main dialog is not taken
            // for it.
            if (window != dialog_ && (dialog_ != nullptr || IsMessageBox(window))) return window;
        }
        return std::nullopt;
    });
    return {box, GetWindow(box, GW_OWNER), WindowText(box), MessageBoxText(box)};
}

void DialogScript::CloseMessageBox(const MessageBoxView& box, int buttonId) {
    HWND button = GetDlgItem(box.window, buttonId);
    if (button == nullptr)
        throw ScriptError("the message box has no button " + std::to_string(buttonId));
    PostMessageW(button, BM_CLICK, 0, 0);
    // The window is gone before the code that opened the box has carried on; the Sync below waits
    // until a message loop runs again.
    WaitFor<bool>("the message box to close", [&]() -> std::optional<bool> {
        if (IsWindow(box.window)) return std::nullopt;
        return true;
    });
    Sync();
}

void DialogScript::Sync() {
    const unsigned token = ++state_.syncPosted;
    // Posted to the thread, not to a window, so whichever loop is running takes it, after the
    // messages this script posted earlier.
    if (PostThreadMessageW(state_.uiThread, state_.syncMessage, token, 0) == 0) {
        throw ScriptError("cannot post to the dialog's thread");
    }
    // Once the run has ended, whatever was still posted will never be taken.
    WaitFor<bool>("the dialog's thread to take its messages", [&]() -> std::optional<bool> {
        // The end of the run counts as success here, where WaitFor would throw, so a click that
        // closes the dialog is no error.
        if (state_.syncTaken < token && !state_.runEnded) return std::nullopt;
        return true;
    });
}

void DialogScript::WaitUntilEnded() {
    const auto deadline = std::chrono::steady_clock::now() + state_.timeout;
    while (!state_.runEnded) {
        if (std::chrono::steady_clock::now() > deadline)
            throw ScriptError("timed out waiting for the modal run to end");
        std::this_thread::sleep_for(kPollInterval);
    }
}

bool DialogScript::Ended() const { return state_.runEnded; }

std::optional<RECT> DialogScript::RectWhenFirstShown(HWND window) const {
    // The result is empty for a window that has not been shown during this run.
    std::lock_guard lock(state_.mutex);
    const auto found = state_.firstShown.find(window);
    if (found == state_.firstShown.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> DialogScript::ClipboardData(UINT format) const {
    // Another window may hold the clipboard open for a moment.
    WaitFor<bool>("the clipboard", []() -> std::optional<bool> {
        // The attempt that succeeds leaves the clipboard open for the reading below; a timeout
        // throws with nothing to close.
        if (OpenClipboard(nullptr) == 0) return std::nullopt;
        return true;
    });
    std::optional<std::string> data;
    // Null when the format is not available, which gives an empty optional. The block belongs to
    // the clipboard, so it is copied before closing and not freed.
    if (HANDLE block = GetClipboardData(format); block != nullptr) {
        const auto* bytes = static_cast<const char*>(GlobalLock(block));
        // The whole block, terminator included: "ab" as CF_UNICODETEXT takes at least 6 bytes.
        if (bytes != nullptr) data.emplace(bytes, GlobalSize(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return data;
}

std::chrono::milliseconds DialogScript::Timeout() const { return state_.timeout; }

INT_PTR DialogDriver::Run(const std::function<INT_PTR()>& modalRun,
                          const std::function<void(DialogScript&)>& script) {
    DriverState state(timeout_);
    ActiveRun active(state);
    std::thread scriptThread([&state, &script] {
        try {
            DialogScript driver(state);
            script(driver);
        } catch (const std::exception& error) {
            // An exception that left the thread's function would terminate the whole test program.
            ADD_FAILURE() << "dialog script: " << error.what();
        }
        // A script that finishes or fails with the dialog still open would otherwise leave the
        // modal call, and the test, waiting forever.
        if (!state.runEnded) PostThreadMessageW(state.uiThread, WM_QUIT, 0, 0);
    });
    const INT_PTR result = modalRun();
    // Set before joining, so that a script still waiting for something gives up at once.
    state.runEnded = true;
    scriptThread.join();
    // A quit or sync marker that the script posted as the run was ending must not reach
    // the next run.
    MSG leftover;
    // Runs after the join, when the script can post nothing more. A leftover WM_QUIT would end the
    // next run's loop as it starts.
    while (PeekMessageW(&leftover, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ||
           PeekMessageW(&leftover, nullptr, state.syncMessage, state.syncMessage, PM_REMOVE)) {
    }
    return result;
}

INT_PTR DialogDriver::Run(CDialog& dialog, const std::function<void(DialogScript&)>& script) {
    return Run([&dialog] { return dialog.DoModal(); }, script);
}

}  // namespace vandrel::testing
