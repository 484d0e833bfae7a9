// The framework's own logic, on small dialogs of its own: message routing, data
// exchange, the modal run and centring.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog.h"
#include "dialog_driver.h"
#include "edit.h"
#include "framework/app.h"
#include "framework_test_ids.h"

using vandrel::testing::DialogDriver;
using vandrel::testing::DialogScript;

namespace {

// Commands of the routing tests, by who has a row for them.
constexpr UINT kDialogAndApp = 4001;
constexpr UINT kAppOnly = 4002;
constexpr UINT kBaseDialogOnly = 4003;
constexpr UINT kTwiceInOneMap = 4004;
constexpr UINT kNobody = 4005;
constexpr UINT kAnswerMessage = WM_APP + 1;

// The handlers that ran, in order, as the dialog's thread recorded them.
std::vector<std::string> handled;

// The last stop of the routing chain: its rows run when the dialog's maps have none for a command.
// No test passes the object to a dialog, so the framework has to find it by itself.
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp(L"Framework tests") {}

protected:
    const MessageMap* GetMessageMap() const override { return &messageMap; }

private:
    void OnShared() { handled.emplace_back("app"); }
    void OnAppOnly() { handled.emplace_back("app only"); }
    void OnHelpCommand() { handled.emplace_back("app help"); }

    static const MessageMapEntry messageEntries[];
    static const MessageMap messageMap;
};

const MessageMapEntry TestApp::messageEntries[] = {
    CommandEntry<&TestApp::OnShared>(kDialogAndApp),
    CommandEntry<&TestApp::OnAppOnly>(kAppOnly),
    CommandEntry<&TestApp::OnHelpCommand>(ID_HELP),
};
const MessageMap TestApp::messageMap{&CWinApp::messageMap, TestApp::messageEntries};

TestApp testApp;

// A dialog over the test templates: a multi-line box, a single-line box and a button.
class TestDialog : public CDialog {
public:
    explicit TestDialog(UINT templateId = IDD_TEST_PLAIN, CWnd* parent = nullptr)
        : CDialog(templateId, parent) {}

    // Runs at the end of OnInitDialog, after the base's initialisation.
    std::function<void(TestDialog&)> duringInit;
    bool bindAbsentControl = false;
    bool passSetTextOn = false;

    CEdit multiLine;
    CEdit absent;
    CEdit singleLine;

    RECT rectAfterInit{};

protected:
    const MessageMap* GetMessageMap() const override { return &messageMap; }

    // The absent control comes between the two others, so a bound singleLine proves that the
    // exchange went on after the failure.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_TEST_MULTILINE, multiLine);
        if (bindAbsentControl) DDX_Control(pDX, IDC_TEST_ABSENT, absent);
        DDX_Control(pDX, IDC_TEST_SINGLELINE, singleLine);
    }

    // The base call comes first because it runs the exchange: duringInit then finds the controls
    // attached. The rectangle is taken last so that it includes any move duringInit made.
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        if (duringInit) duringInit(*this);
        GetWindowRect(m_hWnd, &rectAfterInit);
        return true;
    }

    void OnCancel() override {
        handled.emplace_back("cancel");
        CDialog::OnCancel();
    }

    // Protected rather than private, because DerivedTestDialog's map names it as its base map.
    static const MessageMap messageMap;

private:
    void OnButton() { handled.emplace_back("button"); }
    void OnClose() {
        handled.emplace_back("close");
        Default();
    }
    void OnShared() { handled.emplace_back("dialog"); }
    void OnBaseDialogOnly() { handled.emplace_back("base dialog"); }
    void OnFirstRow() { handled.emplace_back("first row"); }
    void OnSecondRow() { handled.emplace_back("second row"); }
    // A predefined cursor is shared, so loading it again in the test gives the same handle to
    // compare with.
    HCURSOR OnQueryDragIcon() { return LoadCursorW(nullptr, IDC_HAND); }
    int OnAnswer() { return 42; }
    void OnSetText() {
        handled.emplace_back("set text");
        if (passSetTextOn) Default();
    }

    static const MessageMapEntry messageEntries[];
};

// Rows are tried from top to bottom, so swapping the two kTwiceInOneMap rows would change the
// result the routing test expects. kAppOnly and kNobody have no row here, so they pass on to the
// application.
const MessageMapEntry TestDialog::messageEntries[] = {
    CommandEntry<&TestDialog::OnButton>(IDC_TEST_BUTTON, BN_CLICKED),
    CommandEntry<&TestDialog::OnShared>(kDialogAndApp),
    CommandEntry<&TestDialog::OnBaseDialogOnly>(kBaseDialogOnly),
    CommandEntry<&TestDialog::OnFirstRow>(kTwiceInOneMap),
    CommandEntry<&TestDialog::OnSecondRow>(kTwiceInOneMap),
    MessageEntry<&TestDialog::OnQueryDragIcon>(WM_QUERYDRAGICON),
    MessageEntry<&TestDialog::OnAnswer>(kAnswerMessage),
    MessageEntry<&TestDialog::OnSetText>(WM_SETTEXT),
    MessageEntry<&TestDialog::OnClose>(WM_CLOSE),
};
const MessageMap TestDialog::messageMap{&CDialog::messageMap, TestDialog::messageEntries};

// Its map's rows come before those of TestDialog.
class DerivedTestDialog : public TestDialog {
protected:
    const MessageMap* GetMessageMap() const override { return &messageMap; }

private:
    void OnButton() { handled.emplace_back("derived button"); }

    static const MessageMapEntry messageEntries[];
    static const MessageMap messageMap;
};

const MessageMapEntry DerivedTestDialog::messageEntries[] = {
    CommandEntry<&DerivedTestDialog::OnButton>(IDC_TEST_BUTTON, BN_CLICKED),
};
const MessageMap DerivedTestDialog::messageMap{&TestDialog::messageMap,
                                               DerivedTestDialog::messageEntries};

// Sends the command a Cancel button would, and returns once it has been handled. If a script left
// the dialog open instead, the driver would post WM_QUIT and the result would be -1, not IDCANCEL.
void Cancel(DialogScript& script) {
    script.Send(script.Dialog(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// All cases run in one dialog. Send returns after the dialog's thread has handled the command, so
// the script's thread can copy and clear `handled` between cases without both threads using it at
// once.
TEST(MessageRouting, ACommandRunsTheFirstMatchingRowFromTheDialogToTheApplication) {
    struct Case {
        const char* name;
        UINT id;
        UINT code;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"the most derived class's row first", IDC_TEST_BUTTON, BN_CLICKED, {"derived button"}},
        {"another notification of the same control", IDC_TEST_BUTTON, BN_SETFOCUS, {}},
        {"a row of a base class", kBaseDialogOnly, 0, {"base dialog"}},
        {"the first of two rows for one command", kTwiceInOneMap, 0, {"first row"}},
        {"the dialog before the application", kDialogAndApp, 0, {"dialog"}},
        {"the application when the dialog has no row", kAppOnly, 0, {"app only"}},
        {"nobody's command", kNobody, 0, {}},
    };
    DerivedTestDialog dialog;
    std::vector<std::vector<std::string>> seen;
    std::vector<std::string> seenOnClick;
    const INT_PTR result = DialogDriver().Run(dialog, [&](DialogScript& script) {
        for (const Case& test : cases) {
            handled.clear();
            // The id goes in the low word and the notification in the high word. For the second
            // case these are 303 and 6 (BN_SETFOCUS); both dialog maps list 303 with BN_CLICKED,
            // which is 0, so no row matches and the list stays empty.
            script.Send(script.Dialog(), WM_COMMAND, MAKEWPARAM(test.id, test.code), 0);
            seen.push_back(handled);
        }
        handled.clear();
        script.Click(IDC_TEST_BUTTON);
        seenOnClick = handled;
        Cancel(script);
    });
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cases[i].expected) << cases[i].name;
    EXPECT_EQ(seenOnClick, std::vector<std::string>{"derived button"});
    EXPECT_EQ(result, IDCANCEL) << "no command before Cancel ended the dialog";
}

TEST(MessageRouting, AWindowMessageGetsItsHandlersResultOrTheDefaultProcessing) {
    TestDialog dialog;
    DialogDriver().Run(dialog, [&](DialogScript& script) {
        HWND window = script.Dialog();
        // WM_QUERYDRAGICON takes the dialog procedure's return value; other messages
        // take the result that the procedure leaves in DWLP_MSGRESULT.
        EXPECT_EQ(script.Send(window, WM_QUERYDRAGICON),
                  reinterpret_cast<LRESULT>(LoadCursorW(nullptr, IDC_HAND)));
        EXPECT_EQ(script.Send(window, kAnswerMessage), 42);

        // Only a handler that calls Default() lets the system change the caption.
        handled.clear();
        script.Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Kept out"));
        EXPECT_EQ(script.Text(window), L"Plain");
        dialog.passSetTextOn = true;
        script.Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Let through"));
        EXPECT_EQ(script.Text(window), L"Let through");
        EXPECT_EQ(handled, (std::vector<std::string>{"set text", "set text"}));
        Cancel(script);
    });
}

TEST(MessageRouting, F1WithoutModifiersRaisesTheHelpCommand) {
    struct Case {
        const char* name;
        // The table is brace-initialised in place, so the arrays behind these lists live as long
        // as `cases`. A Case copied to somewhere that outlives the table would point at dead
        // arrays.
        std::initializer_list<UINT> modifiers;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"F1", {}, {"app help"}},
        {"Shift+F1", {VK_SHIFT}, {}},
        {"Ctrl+F1", {VK_CONTROL}, {}},
        {"Alt+F1", {VK_MENU}, {}},
    };
    TestDialog dialog;
    std::vector<std::vector<std::string>> seen;
    DialogDriver().Run(dialog, [&](DialogScript& script) {
        for (const Case& test : cases) {
            handled.clear();
            // The key is aimed at a child control, not at the dialog window. The copy below relies
            // on PressKey returning after the key's effects have run.
            script.PressKey(VK_F1, test.modifiers, script.Item(IDC_TEST_SINGLELINE));
            seen.push_back(handled);
        }
        Cancel(script);
    });
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cases[i].expected) << cases[i].name;
}

// Esc makes a multi-line edit box post WM_CLOSE to its dialog. If the key got that far, OnClose
// would record "close" ahead of any "cancel", so "cancel" alone shows that the key was caught
// first.
TEST(ModalRun, EscInAMultiLineBoxIsTurnedIntoCancelBeforeTheBoxSeesIt) {
    TestDialog dialog;
    handled.clear();
    const INT_PTR result = DialogDriver().Run(dialog, [](DialogScript& script) {
        script.PressKey(VK_ESCAPE, {}, script.Item(IDC_TEST_MULTILINE));
        // If the script returned while the dialog still ran, the driver would post WM_QUIT, and
        // the result could be -1 instead of IDCANCEL.
        script.WaitUntilEnded();
    });
    EXPECT_EQ(result, IDCANCEL);
    // The box itself would have asked the dialog to close.
    EXPECT_EQ(handled, std::vector<std::string>{"cancel"});
}

// duringInit runs on the dialog's thread after the base's exchange and stores the handles it
// finds; the script compares them with those of the window on screen. After each run the fields
// must be null again, or the object would keep handles of a destroyed window.
TEST(DataExchange, AttachesEachControlByIdDuringInitialisationAndDetachesItWithTheWindow) {
    TestDialog dialog;
    struct Attachment {
        HWND dialog, multiLine, singleLine;
    };
    std::vector<Attachment> atInit;
    dialog.duringInit = [&](TestDialog& self) {
        atInit.push_back({self.m_hWnd, self.multiLine.m_hWnd, self.singleLine.m_hWnd});
    };
    // The same object runs twice: the second run must bind the second window's controls.
    for (int run = 0; run < 2; ++run) {
        DialogDriver().Run(dialog, [&](DialogScript& script) {
            HWND window = script.Dialog();
            // A failed ASSERT only leaves the script's lambda; the dialog is then still open and
            // the driver ends the run.
            ASSERT_EQ(atInit.size(), static_cast<size_t>(run + 1));
            const Attachment& bound = atInit.back();
            EXPECT_EQ(bound.dialog, window);
            EXPECT_EQ(bound.multiLine, script.Item(IDC_TEST_MULTILINE));
            EXPECT_EQ(bound.singleLine, script.Item(IDC_TEST_SINGLELINE));
            Cancel(script);
        });
        EXPECT_EQ(dialog.multiLine.m_hWnd, nullptr);
        EXPECT_EQ(dialog.singleLine.m_hWnd, nullptr);
    }
    ASSERT_EQ(atInit.size(), 2u);
    EXPECT_NE(atInit[0].multiLine, atInit[1].multiLine);
}

TEST(DataExchange, AMissingControlFailsTheExchangeAndTheOtherFieldsAreStillBound) {
    TestDialog dialog;
    dialog.bindAbsentControl = true;
    bool exchanged = true;
    // The base's initialisation has already run the exchange once; this second call is made for
    // its return value. `exchanged` starts as true, so false proves both that the callback ran and
    // that the missing control was reported.
    dialog.duringInit = [&](TestDialog& self) { exchanged = self.UpdateData(false); };
    DialogDriver().Run(dialog, [&](DialogScript& script) {
        HWND singleLine = script.Item(IDC_TEST_SINGLELINE);
        EXPECT_FALSE(exchanged);
        EXPECT_EQ(dialog.absent.m_hWnd, nullptr);
        EXPECT_EQ(dialog.singleLine.m_hWnd, singleLine);
        Cancel(script);
    });
}

TEST(ModalRun, DoModalReturnsHowTheRunEnded) {
    struct Case {
        const char* name;
        UINT templateId;
        std::function<void(TestDialog&)> duringInit;
        std::function<void(DialogScript&)> script;
        INT_PTR expected;
    };
    const auto command = [](UINT id) {
        return [id](DialogScript& script) {
            script.Send(script.Dialog(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        };
    };
    // The last two scripts do nothing because no dialog comes up: one run is over before its
    // window is shown, and the other cannot create a window. Calling Dialog() there would end in a
    // ScriptError.
    const Case cases[] = {
        {"OK", IDD_TEST_PLAIN, nullptr, command(IDOK), IDOK},
        {"Cancel", IDD_TEST_PLAIN, nullptr, command(IDCANCEL), IDCANCEL},
        {"ended by its own initialisation", IDD_TEST_PLAIN,
         [](TestDialog& self) { self.EndDialog(7); }, [](DialogScript&) {}, 7},
        {"template missing", IDD_TEST_MISSING, nullptr, [](DialogScript&) {}, -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TestDialog dialog(test.templateId);
        dialog.duringInit = test.duringInit;
        EXPECT_EQ(DialogDriver().Run(dialog, test.script), test.expected);
    }
}

TEST(ModalRun, AQuitMessageEndsTheRunAndIsLeftForTheCallersLoop) {
    TestDialog dialog;
    bool quitLeft = false;
    const INT_PTR result = DialogDriver().Run(
        [&] {
            // The queue has to be examined here, on the dialog's thread and straight after
            // DoModal, because each thread has its own message queue. PM_NOREMOVE leaves the
            // message in place for the caller's loop.
            const INT_PTR modalResult = dialog.DoModal();
            MSG quit;
            quitLeft = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
            return modalResult;
        },
        // A script that leaves the dialog open has the driver post WM_QUIT.
        [](DialogScript& script) { script.Dialog(); });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(quitLeft);
}

TEST(ModalRun, TheDialogStopsBeingTheMainWindowWhenItsRunEnds) {
    for (UINT templateId : {IDD_TEST_PLAIN, IDD_TEST_MISSING}) {
        SCOPED_TRACE(templateId);
        TestDialog dialog(templateId);
        // With the missing template OnInitDialog never runs, so mainWindowDuringRun stays null and
        // is checked for the plain template alone. The main window pointer must be cleared in both
        // cases, or it would outlive the dialog object.
        testApp.m_pMainWnd = &dialog;
        CWnd* mainWindowDuringRun = nullptr;
        dialog.duringInit = [&](TestDialog&) { mainWindowDuringRun = testApp.m_pMainWnd; };
        DialogDriver().Run(dialog, [templateId](DialogScript& script) {
            if (templateId != IDD_TEST_MISSING) Cancel(script);
        });
        if (templateId == IDD_TEST_PLAIN) {
            EXPECT_EQ(mainWindowDuringRun, &dialog);
        }
        EXPECT_EQ(testApp.m_pMainWnd, nullptr);
    }

    // Another main window is not the dialog's to withdraw.
    CWnd other;
    testApp.m_pMainWnd = &other;
    TestDialog dialog;
    DialogDriver().Run(dialog, [](DialogScript& script) { Cancel(script); });
    EXPECT_EQ(testApp.m_pMainWnd, &other);
    // testApp outlives `other`, so the pointer must not be left behind for later tests.
    testApp.m_pMainWnd = nullptr;
}

// Centring happens in the work area, which the tests move away from the screen's
// edges so that the two cannot be confused.
class Centring : public ::testing::Test {
protected:
    // The work area belongs to the whole desktop, so the old one is saved first and TearDown
    // restores it; GoogleTest calls TearDown even if the ASSERT here fails. The area is read back
    // so that the tests compute with what the system really uses.
    void SetUp() override {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &savedWorkArea_, 0);
        RECT workArea{100, 60, 1000, 900};
        SystemParametersInfoW(SPI_SETWORKAREA, 0, &workArea, 0);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea_, 0);
        ASSERT_EQ(workArea_.left, 100) << "the system did not take the test's work area";
    }
    void TearDown() override { SystemParametersInfoW(SPI_SETWORKAREA, 0, &savedWorkArea_, 0); }

    // Gives the top-left corner that centres the window, not its middle point. For a 300 by 200
    // window in the area 100, 60, 1000, 900: x is 100 + (900 - 300) / 2 = 400 and y is 60 + (840 -
    // 200) / 2 = 380.
    POINT CentreOf(const RECT& window) const {
        const LONG width = window.right - window.left;
        const LONG height = window.bottom - window.top;
        return {workArea_.left + (workArea_.right - workArea_.left - width) / 2,
                workArea_.top + (workArea_.bottom - workArea_.top - height) / 2};
    }

    RECT workArea_{};

private:
    RECT savedWorkArea_{};
};

// Three rectangles are compared: at the end of initialisation, when first shown, and when the
// script looks. The last two must match in every case, so a dialog that appears and then jumps
// fails even if it ends up in the right place.
TEST_F(Centring, AnUnownedDialogThatItsInitialisationLeftAloneIsCentredBeforeItIsShown) {
    HWND ownerWindow = CreateWindowExW(0, L"Static", L"Owner", WS_POPUP | WS_VISIBLE, 300, 200, 200,
                                       100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(ownerWindow, nullptr);
    CWnd owner;
    owner.Attach(ownerWindow);
    // With the cursor near the area's corner, a DS_CENTERMOUSE dialog comes up far from the
    // centre, so centring it by mistake would move it visibly.
    SetCursorPos(workArea_.left + 20, workArea_.top + 20);

    struct Case {
        const char* name;
        CWnd* parent;
        std::function<void(TestDialog&)> duringInit;
        UINT templateId;
        bool centred;
    };
    const Case cases[] = {
        {"plain template at 0, 0", nullptr, nullptr, IDD_TEST_PLAIN, true},
        {"template placed elsewhere", nullptr, nullptr, IDD_TEST_OFFSET, true},
        {"template without WS_VISIBLE", nullptr, nullptr, IDD_TEST_HIDDEN, true},
        {"DS_ABSALIGN", nullptr, nullptr, IDD_TEST_ABSALIGN, false},
        {"DS_CENTERMOUSE", nullptr, nullptr, IDD_TEST_CENTERMOUSE, false},
        {"owned", &owner, nullptr, IDD_TEST_PLAIN, false},
        {"moved by its initialisation", nullptr,
         [](TestDialog& self) {
             SetWindowPos(self.m_hWnd, nullptr, 150, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
         },
         IDD_TEST_PLAIN, false},
        {"shown by its initialisation", nullptr,
         [](TestDialog& self) { ShowWindow(self.m_hWnd, SW_SHOW); }, IDD_TEST_PLAIN, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TestDialog dialog(test.templateId, test.parent);
        dialog.duringInit = test.duringInit;
        DialogDriver().Run(dialog, [&](DialogScript& script) {
            RECT shown{};
            GetWindowRect(script.Dialog(), &shown);
            if (test.centred) {
                const POINT centre = CentreOf(shown);
                EXPECT_EQ(shown.left, centre.x);
                EXPECT_EQ(shown.top, centre.y);
                // Guards the case itself: had initialisation left the window at the centre, the
                // two checks above would pass without any centring.
                EXPECT_NE(shown.left, dialog.rectAfterInit.left) << "it was centred already";
            } else {
                EXPECT_TRUE(EqualRect(&shown, &dialog.rectAfterInit))
                    << "left " << shown.left << " top " << shown.top << ", after init left "
                    << dialog.rectAfterInit.left << " top " << dialog.rectAfterInit.top;
            }
            const std::optional<RECT> first = script.RectWhenFirstShown(script.Dialog());
            ASSERT_TRUE(first.has_value());
            EXPECT_TRUE(EqualRect(&*first, &shown)) << "it moved after it was shown";
            Cancel(script);
        });
    }
    DestroyWindow(ownerWindow);
}

// The area is 400 by 300. A width of 600 leaves -200, which would put x at 100 - 100 = 0, outside
// the area, so it is held at 100; a height of 500 would likewise give y = -50 and is held at 50. A
// width of 101 leaves 299, half of which is cut to 149, giving 100 + 149 = 249.
TEST(CentredPosition, KeepsAWindowLargerThanTheAreaAtTheAreasTopLeft) {
    const RECT area{100, 50, 500, 350};
    EXPECT_EQ(CentredPosition(area, {600, 100}).x, 100);
    EXPECT_EQ(CentredPosition(area, {100, 500}).y, 50);
    EXPECT_EQ(CentredPosition(area, {101, 101}).x, 249) << "halves round toward the top-left";
}

}  // namespace
