// The application and the main dialog as the real template creates them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "dialog_driver.h"
#include "main_dialog_styles.h"
#include "minimised_icon.h"
#include "resource.h"
#include "vandrel_app.h"
#include "vandrel_dlg.h"

using vandrel::testing::DialogDriver;
using vandrel::testing::DialogScript;
using vandrel::testing::kBoxStyle;
using vandrel::testing::kButtonStyle;

namespace {

struct ControlSpec {
    const wchar_t* className;
    const wchar_t* text;
    int id;
    DWORD style;
};

// In template order, which is the tab order.
const ControlSpec kControls[] = {
    {L"Edit", L"", IDC_INPUT_BOX, kBoxStyle},
    {L"Button", L"Generate pairings", IDC_GENERATE, kButtonStyle},
    {L"Edit", L"", IDC_OUTPUT_BOX, kBoxStyle},
    {L"Button", L"Copy to clipboard", IDC_COPY, kButtonStyle},
    {L"Button", L"About", IDC_ABOUT, kButtonStyle},
};

std::wstring ClassName(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

// LoadIconW returns a shared handle, the same one each time for the same icon of the same module.
// That is why a test can compare handles with those the dialog reports.
HICON ProgramIcon() {
    return LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

// Builds a new dialog object for each call, so no state passes from one run to the next. The
// result is what the driver's Run returns, which the closing test compares with IDCANCEL. The
// script has to end the dialog itself.
INT_PTR RunMainDialog(const std::function<void(DialogScript&)>& script) {
    CVandrelDlg dialog;
    return DialogDriver().Run(dialog, script);
}

TEST(MainDialog, HasTheTemplatesWindowAndControls) {
    RunMainDialog([](DialogScript& script) {
        HWND dialog = script.Dialog();
        EXPECT_EQ(script.Text(dialog), L"Vandrel");
        const auto style = static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE));
        for (DWORD expected :
             std::initializer_list<DWORD>{WS_POPUP, WS_VISIBLE, WS_CAPTION, WS_SYSMENU}) {
            // Compared with the whole value and not with zero, because WS_CAPTION consists of two
            // bits and one of them alone would not make a caption.
            EXPECT_EQ(style & expected, expected) << std::hex << expected;
        }
        for (DWORD absent : std::initializer_list<DWORD>{WS_THICKFRAME, WS_MINIMIZEBOX,
                                                         WS_MAXIMIZEBOX, DS_MODALFRAME}) {
            EXPECT_EQ(style & absent, 0u) << std::hex << absent;
        }
        EXPECT_NE(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), nullptr);

        std::vector<int> ids;
        // Walks the children from the top of the z-order, which for a dialog just created is the
        // order of the template and of the Tab key.
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            ids.push_back(GetDlgCtrlID(child));
        }
        EXPECT_EQ(ids, (std::vector<int>{IDC_INPUT_BOX, IDC_GENERATE, IDC_OUTPUT_BOX, IDC_COPY,
                                         IDC_ABOUT}));
        for (const ControlSpec& control : kControls) {
            SCOPED_TRACE(control.id);
            HWND item = script.Item(control.id);
            EXPECT_EQ(ClassName(item), control.className);
            EXPECT_EQ(script.Text(item), control.text);
            // An edit control turns its WS_BORDER into the client edge it draws instead.
            const bool isEdit = control.className == std::wstring_view(L"Edit");
            const auto style =
                static_cast<LONG>(isEdit ? control.style & ~WS_BORDER : control.style);
            const LONG exStyle = isEdit ? WS_EX_CLIENTEDGE : 0;
            // The complete style must match, so a bit too many fails as well as a missing one.
            EXPECT_EQ(GetWindowLongW(item, GWL_STYLE), style)
                << std::hex << GetWindowLongW(item, GWL_STYLE);
            // WS_EX_NOPARENTNOTIFY is left out of the comparison, as the system gives it to
            // controls it creates from a template.
            EXPECT_EQ(GetWindowLongW(item, GWL_EXSTYLE) & ~WS_EX_NOPARENTNOTIFY, exStyle)
                << std::hex << GetWindowLongW(item, GWL_EXSTYLE);
        }
        // Ends the modal dialog, without which the run would not return.
        script.PressKey(VK_ESCAPE);
    });
}

TEST(MainDialog, StartsCentredWithTheFocusInTheInputBoxAndItsIconSet) {
    RECT workArea{};
    // The work area is the primary monitor's screen without the taskbar, so the centre expected
    // below is not that of the full screen.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    RunMainDialog([&](DialogScript& script) {
        HWND dialog = script.Dialog();
        EXPECT_EQ(script.Focus(), script.Item(IDC_INPUT_BOX));

        RECT rect{};
        GetWindowRect(dialog, &rect);
        const LONG width = rect.right - rect.left;
        const LONG height = rect.bottom - rect.top;
        // A work area from 0 to 1920 and a width of 400 give a left edge of 760. With a width of
        // 401 the division drops the half pixel, 1519 / 2 = 759.
        EXPECT_EQ(rect.left, workArea.left + (workArea.right - workArea.left - width) / 2);
        EXPECT_EQ(rect.top, workArea.top + (workArea.bottom - workArea.top - height) / 2);
        const std::optional<RECT> first = script.RectWhenFirstShown(dialog);
        ASSERT_TRUE(first.has_value());
        // Comparing with the rectangle at first showing catches a dialog that appears elsewhere
        // and then jumps to the centre.
        EXPECT_TRUE(EqualRect(&*first, &rect)) << "it moved after it was shown";

        const auto icon = reinterpret_cast<LRESULT>(ProgramIcon());
        // Checked first, because a missing icon would give 0 here and could then equal an unset
        // icon in the comparisons below.
        EXPECT_NE(icon, 0);
        EXPECT_EQ(script.Send(dialog, WM_GETICON, ICON_BIG), icon);
        EXPECT_EQ(script.Send(dialog, WM_GETICON, ICON_SMALL), icon);
        EXPECT_EQ(script.Send(dialog, WM_QUERYDRAGICON), icon);
        script.PressKey(VK_ESCAPE);
    });
}

TEST(MainDialog, TabVisitsTheControlsInTemplateOrder) {
    RunMainDialog([](DialogScript& script) {
        // Starts with the focus before any Tab. Five presses then make six entries, and the last
        // must be the input box again, which shows that the order wraps round.
        std::vector<HWND> visited{script.Focus()};
        for (size_t i = 0; i < std::size(kControls); ++i) {
            script.PressKey(VK_TAB);
            visited.push_back(script.Focus());
        }
        std::vector<HWND> expected;
        for (const ControlSpec& control : kControls) expected.push_back(script.Item(control.id));
        expected.push_back(script.Item(IDC_INPUT_BOX));
        EXPECT_EQ(visited, expected);
        script.PressKey(VK_ESCAPE);
    });
}

TEST(MainDialog, EnterInABoxStartsANewLineAndTheDialogGoesOn) {
    RunMainDialog([](DialogScript& script) {
        for (int box : {IDC_INPUT_BOX, IDC_OUTPUT_BOX}) {
            SCOPED_TRACE(box);
            script.Type(box, L"Anna");
            // ES_WANTRETURN in the box's style leaves Enter to the edit control. Without it the
            // dialog would take the key as a press of its default button.
            script.PressKey(VK_RETURN, {}, script.Item(box));
            script.Type(box, L"Bob");
            EXPECT_EQ(script.ItemText(box), L"Anna\r\nBob");
            EXPECT_FALSE(script.Ended());
        }
        script.PressKey(VK_ESCAPE);
    });
}

TEST(MainDialog, EscAndTheCloseCommandsEndTheDialogThroughCancel) {
    struct Case {
        const char* name;
        std::function<void(DialogScript&)> end;
    };
    const auto escIn = [](int id) {
        // The id is captured by value because the returned script runs after escIn has returned,
        // when a reference to its parameter would dangle.
        return [id](DialogScript& script) {
            script.Type(id, L"typed and lost");
            script.PressKey(VK_ESCAPE, {}, script.Item(id));
        };
    };
    const Case cases[] = {
        {"Esc in the input box", escIn(IDC_INPUT_BOX)},
        {"Esc in the output box", escIn(IDC_OUTPUT_BOX)},
        {"Esc on a button",
         [](DialogScript& script) { script.PressKey(VK_ESCAPE, {}, script.Item(IDC_ABOUT)); }},
        {"close command",
         [](DialogScript& script) { script.Post(script.Dialog(), WM_SYSCOMMAND, SC_CLOSE); }},
        {"Alt+F4", [](DialogScript& script) { script.PressKey(VK_F4, {VK_MENU}); }},
        {"WM_CLOSE", [](DialogScript& script) { script.Post(script.Dialog(), WM_CLOSE); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets its own dialog, since the one before has ended. The script waits for the
        // end, and only then is the dialog's result compared.
        EXPECT_EQ(RunMainDialog([&](DialogScript& script) {
                      test.end(script);
                      script.WaitUntilEnded();
                  }),
                  IDCANCEL);
    }
}

TEST(MainDialog, F1ShowsTheApplicationsHelpMessageOwnedByTheDialog) {
    // The application's own InitInstance creates the dialog here, in place of RunMainDialog, so
    // theApp is in its normal running state when F1 arrives.
    DialogDriver().Run([] { return static_cast<INT_PTR>(theApp.InitInstance()); },
                       [](DialogScript& script) {
                           script.PressKey(VK_F1);
                           const auto box = script.WaitForMessageBox();
                           EXPECT_EQ(box.owner, script.Dialog());
                           EXPECT_EQ(box.caption, theApp.AppName());
                           EXPECT_EQ(box.text, L"There is no help for " + theApp.AppName() + L".");
                           // A modal message box disables its owner for as long as it is open.
                           EXPECT_FALSE(IsWindowEnabled(script.Dialog())) << "the box is modal";
                           // The box has to go before Esc is pressed for the dialog, which is
                           // disabled until then.
                           script.CloseMessageBox(box);
                           EXPECT_FALSE(script.Ended());
                           script.PressKey(VK_ESCAPE);
                       });
}

TEST(Application, InstanceInitialisationRunsTheDialogAsMainWindowAndThenEndsTheProgram) {
    HWND mainWindowDuringRun = nullptr;
    const INT_PTR initialised = DialogDriver().Run(
        [] { return static_cast<INT_PTR>(theApp.InitInstance()); },
        [&](DialogScript& script) {
            script.Dialog();
            // The null check lets a missing main window fail the comparison below and not crash
            // the test.
            mainWindowDuringRun =
                theApp.m_pMainWnd != nullptr ? theApp.m_pMainWnd->m_hWnd : nullptr;
            EXPECT_EQ(mainWindowDuringRun, script.Dialog());
            script.PressKey(VK_ESCAPE);
        });
    // MFC takes FALSE from InitInstance as the sign to exit without starting the main message
    // loop, which is right once the modal dialog has ended.
    EXPECT_EQ(initialised, FALSE);
    // The dialog object does not outlive InitInstance, so a pointer left in m_pMainWnd would
    // dangle.
    EXPECT_EQ(theApp.m_pMainWnd, nullptr) << "the dialog object is gone";
}

TEST(MinimisedIcon, IsCentredWithTheHalfPixelRoundedUpAndTruncatedTowardZero) {
    struct Case {
        RECT client;
        int iconWidth, iconHeight;
        POINT expected;
    };
    // Each coordinate is (client - icon + 1) / 2 in integer division. A client width of 0 gives
    // -31 / 2 = -15, 33 gives 2 / 2 = 1, and 160 gives 129 / 2 = 64. The last case starts at 10,
    // 20 and still expects 0, 0: only the client's size counts, not its position.
    const Case cases[] = {
        {{0, 0, 0, 0}, 32, 32, {-15, -15}}, {{0, 0, 1, 3}, 32, 32, {-15, -14}},
        {{0, 0, 32, 32}, 32, 32, {0, 0}},   {{0, 0, 33, 34}, 32, 32, {1, 1}},
        {{0, 0, 160, 27}, 32, 16, {64, 6}}, {{10, 20, 42, 52}, 32, 32, {0, 0}},
    };
    for (const Case& test : cases) {
        const POINT origin = MinimisedIconOrigin(test.client, test.iconWidth, test.iconHeight);
        EXPECT_EQ(origin.x, test.expected.x) << test.client.right - test.client.left;
        EXPECT_EQ(origin.y, test.expected.y) << test.client.bottom - test.client.top;
    }
}

}  // namespace
