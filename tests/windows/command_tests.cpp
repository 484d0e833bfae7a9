// The three commands on the real dialog, driven as a user drives them: what the output
// box shows, what the program keeps for Copy, what reaches the clipboard, and every
// message box with its caption and text.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "block_limit.h"
#include "dialog_driver.h"
#include "fake_system_services.h"
#include "resource.h"
#include "too_few_players.h"
#include "unicode_rosters.h"
#include "vandrel_dlg.h"

using vandrel::testing::DialogDriver;
using vandrel::testing::DialogScript;
using vandrel::testing::FixTickCount;
using vandrel::testing::RefuseClipboardData;
using vandrel::testing::RefuseGlobalAllocations;

namespace {

constexpr wchar_t kRoster[] = L"Anna\r\nBob*\r\nCleo\r\nDan*\r\nEve";
// The roster's draw with tick count 0.
constexpr char kRosterPairs[] = "Cleo vs. Dan\r\nAnna vs. Bob\r\nEve gets a free round.\r\n";
constexpr wchar_t kRosterPairsWide[] =
    L"Cleo vs. Dan\r\nAnna vs. Bob\r\nEve gets a free round.\r\n";

constexpr wchar_t kTooFewNames[] =
    L"It looks like you forgot to enter at least two names! Please try again.";
constexpr wchar_t kGenerateFirst[] = L"Please generate the pairings first!";
constexpr wchar_t kOutOfMemory[] = L"The roster is too large for this device's memory.";
constexpr wchar_t kDuplicatesHeading[] =
    L"Whoops! It seems like you have accidentally added some duplicate players: \r\n\r\n";

// The bytes of a CF_UNICODETEXT block holding `text`: its UTF-16 units and a NUL unit.
std::string UnicodeBlock(std::wstring_view text) {
    std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    return bytes.append(sizeof(wchar_t), '\0');
}

// What a reader of 8-bit text takes from a block: the bytes before the first NUL.
std::optional<std::string> UpToNul(const std::optional<std::string>& block) {
    if (!block.has_value()) return std::nullopt;
    return block->substr(0, block->find('\0'));
}

// Valid UTF-8 as UTF-16, by the system's own converter.
std::wstring FromUtf8(std::string_view utf8) {
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(
        CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
        static_cast<int>(wide.size()))));
    return wide;
}

// A shared roster as the input box holds it: UTF-16 with CR LF.
std::wstring AsInputBoxText(std::string_view utf8Roster) {
    std::wstring text;
    for (wchar_t character : FromUtf8(utf8Roster)) {
        if (character == L'\n') text += L'\r';
        text += character;
    }
    return text;
}

// What the clipboard holds before each test, so that a test sees whether Copy wrote.
const std::wstring kSentinel = L"held before the test";

// Under Wine, the desktop process (explorer) runs a clipboard manager that mirrors the X
// selection, and as it starts it empties the clipboard once. A test program may start
// that process afresh, and the manager may start late: it first waits for the previous
// desktop process's manager to end. Waits, bounded, until the manager of this program's
// desktop answers a message, which it does only after that first emptying, so that it
// cannot wipe what a test has put on the clipboard. Windows has no such manager.
class WineClipboardManagerStarted : public ::testing::Environment {
public:
    void SetUp() override {
        HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        if (ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr) return;
        DWORD desktopProcess = 0;
        GetWindowThreadProcessId(GetDesktopWindow(), &desktopProcess);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            HWND manager = nullptr;
            while ((manager = FindWindowExW(HWND_MESSAGE, manager, L"__wine_clipboard_manager",
                                            nullptr)) != nullptr) {
                DWORD managerProcess = 0;
                GetWindowThreadProcessId(manager, &managerProcess);
                DWORD_PTR ignored = 0;
                if (managerProcess == desktopProcess &&
                    SendMessageTimeoutW(manager, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &ignored)) {
                    return;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "Wine's clipboard manager did not start";
    }
};

const auto* const kWineClipboardManagerStarted =
    ::testing::AddGlobalTestEnvironment(new WineClipboardManagerStarted);

// A hidden window of the calling thread that can own the clipboard.
class ClipboardUser {
public:
    ClipboardUser()
        : window_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                  nullptr)) {}
    ~ClipboardUser() { DestroyWindow(window_); }
    ClipboardUser(const ClipboardUser&) = delete;
    ClipboardUser& operator=(const ClipboardUser&) = delete;

    bool Open() const { return OpenClipboard(window_) != 0; }

    void Put(std::wstring_view text) const {
        const std::string bytes = UnicodeBlock(text);
        ASSERT_TRUE(Open());
        EmptyClipboard();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        SetClipboardData(CF_UNICODETEXT, block);
        CloseClipboard();
    }

private:
    HWND window_;
};

// The message box the dialog shows right now, if any.
HWND ShownMessageBox(HWND dialog) {
    struct Search {
        HWND dialog;
        HWND box;
    } search{dialog, nullptr};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == s->dialog) {
                s->box = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.box;
}

// Each test runs a dialog of its own, which starts, as the program does, with no pairings.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        FixTickCount(0);
        RefuseGlobalAllocations(false);
        RefuseClipboardData(false);
        ClipboardUser().Put(kSentinel);
    }
    void TearDown() override {
        FixTickCount(std::nullopt);
        RefuseGlobalAllocations(false);
        RefuseClipboardData(false);
    }

    void RunMainDialog(const std::function<void(DialogScript&)>& script) {
        DialogDriver().Run(dialog_, script);
    }

    const std::string& Stored() const { return dialog_.StoredPairingText(); }

private:
    CVandrelDlg dialog_;
};

// Presses a button and, when `caption` is given, expects the dialog's message box with
// that caption and text (OK only), and closes it; otherwise expects none.
void Press(DialogScript& script, int button, const wchar_t* caption = nullptr,
           const std::wstring& text = {}) {
    script.Click(button);
    if (caption == nullptr) {
        EXPECT_EQ(ShownMessageBox(script.Dialog()), nullptr) << "unexpected message box";
        return;
    }
    const auto box = script.WaitForMessageBox();
    EXPECT_EQ(box.owner, script.Dialog());
    EXPECT_EQ(box.caption, caption);
    if (!text.empty()) {
        EXPECT_EQ(box.text, text);
    }
    EXPECT_NE(GetDlgItem(box.window, IDOK), nullptr);
    EXPECT_EQ(GetDlgItem(box.window, IDCANCEL), nullptr);
    script.CloseMessageBox(box);
}

enum class Action { kSetInput, kSetOutput, kGenerate, kCopy };

struct Step {
    Action action;
    std::wstring text = {};            // the box's new text, for kSetInput and kSetOutput
    const wchar_t* caption = nullptr;  // the message box the step must show, if any
    std::wstring message = {};         // its text
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    std::wstring outputBox;  // at the end
    std::string stored;      // the stored pairing text at the end, UTF-8
    std::wstring clipboard;  // the text of the clipboard's CF_UNICODETEXT block at the end
};

Step SetInput(std::wstring text) { return {Action::kSetInput, std::move(text)}; }
Step SetOutput(std::wstring text) { return {Action::kSetOutput, std::move(text)}; }
Step Generate(const wchar_t* caption = nullptr, std::wstring message = {}) {
    return {Action::kGenerate, {}, caption, std::move(message)};
}
Step Copy(const wchar_t* caption = nullptr, std::wstring message = {}) {
    return {Action::kCopy, {}, caption, std::move(message)};
}

const Scenario kScenarios[] = {
    {"EmptyInputBoxKeepsTheEarlierPairing",
     {SetInput(kRoster), Generate(), SetInput(L""), Generate(L"Error", kTooFewNames), Copy()},
     kRosterPairsWide,
     kRosterPairs,
     kRosterPairsWide},
    {"OneNameWithoutLineBreakIsTooFewLines",
     {SetInput(L"Anna"), Generate(L"Error", kTooFewNames)},
     L"",
     "",
     kSentinel},
    {"DuplicatesKeepTheEarlierPairing",
     {SetInput(kRoster), Generate(), SetInput(L"Anna\r\nBob*\r\nanna\r\nBob\r\nAnna*\r\nBob"),
      Generate(L"Duplicate players!", std::wstring(kDuplicatesHeading) + L"Bob\r\nAnna\r\n"),
      Copy()},
     kRosterPairsWide,
     kRosterPairs,
     kRosterPairsWide},
    {"DuplicatesOutsideTheAnsiCodePageAreReportedAsTyped",
     {SetInput(L"\u0418\u0432\u0430\u043d\r\n\u674e\u96f7*\r\n\u674e\u96f7\r\n\u0418\u0432\u0430"
               L"\u043d"),
      Generate(L"Duplicate players!",
               std::wstring(kDuplicatesHeading) + L"\u674e\u96f7\r\n\u0418\u0432\u0430\u043d\r\n")},
     L"",
     "",
     kSentinel},
    {"CopyBeforeAnyGeneration", {Copy(L"Error!", kGenerateFirst)}, L"", "", kSentinel},
    {"TypedOutputBeforeAnyGenerationCopiesAnEmptyText",
     {SetOutput(L"typed\r\nby hand"), Copy()},
     L"typed\r\nby hand",
     "",
     L""},
    {"OutputEmptiedByHandThenRefilled",
     {SetInput(kRoster), Generate(), SetOutput(L""), Copy(L"Error!", kGenerateFirst),
      SetOutput(L"x\r\n"), Copy()},
     L"x\r\n",
     kRosterPairs,
     kRosterPairsWide},
    {"GenerateReplacesTypedOutput",
     {SetOutput(L"old\r\ntext\r\n"), SetInput(L"Hal\r\nBob*"), Generate(), Copy()},
     L"Hal vs. Bob\r\n",
     "Hal vs. Bob\r\n",
     L"Hal vs. Bob\r\n"},
    {"NameOutsideTheAnsiCodePageIsKeptAsTyped",
     {SetInput(L"\u0100nna\r\nBob*"), Generate(), Copy()},
     L"\u0100nna vs. Bob\r\n",
     "\u0100nna vs. Bob\r\n",
     L"\u0100nna vs. Bob\r\n"},
    {"NamesThatBestFitWouldMergeAreTwoPlayers",
     {SetInput(L"\u0100nna\r\nAnna"), Generate(), Copy()},
     L"Anna vs. \u0100nna\r\n",
     "Anna vs. \u0100nna\r\n",
     L"Anna vs. \u0100nna\r\n"},
    {"NamesWithoutAnsiFormAreTwoPlayers",
     {SetInput(L"\u4e2d\r\n\u6587*"), Generate(), Copy()},
     L"\u4e2d vs. \u6587\r\n",
     "\u4e2d vs. \u6587\r\n",
     L"\u4e2d vs. \u6587\r\n"},
    {"SoftLineBreakEndsALineLikeALineBreak",
     {SetInput(L"Hal\r\r\nBob*\r\n"), Generate(), Copy()},
     L"Hal vs. Bob\r\n",
     "Hal vs. Bob\r\n",
     L"Hal vs. Bob\r\n"},
    {"AllNonHostsAreFlagged",
     {SetInput(L"Bob*\r\nDan*"), Generate(), Copy()},
     L"Dan vs. Bob (need a host)\r\n",
     "Dan vs. Bob (need a host)\r\n",
     L"Dan vs. Bob (need a host)\r\n"},
};

class CommandScenario : public CommandTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(CommandScenario, LeavesTheBoxesTheStoredTextAndTheClipboardAsAUserExpects) {
    const Scenario& scenario = GetParam();
    std::optional<std::string> clipboard;
    RunMainDialog([&](DialogScript& script) {
        for (const Step& step : scenario.steps) {
            switch (step.action) {
                case Action::kSetInput:
                    script.SetText(IDC_INPUT_BOX, step.text);
                    break;
                case Action::kSetOutput:
                    script.SetText(IDC_OUTPUT_BOX, step.text);
                    break;
                case Action::kGenerate:
                    Press(script, IDC_GENERATE, step.caption, step.message);
                    break;
                case Action::kCopy:
                    Press(script, IDC_COPY, step.caption, step.message);
                    break;
            }
        }
        EXPECT_EQ(script.ItemText(IDC_OUTPUT_BOX), scenario.outputBox);
        EXPECT_EQ(Stored(), scenario.stored);
        clipboard = script.ClipboardData(CF_UNICODETEXT);
    });
    EXPECT_EQ(clipboard, UnicodeBlock(scenario.clipboard));
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// What one roster gives, from the input box to the clipboard.
struct Draw {
    std::wstring outputBox;
    std::string stored;
    std::optional<std::string> unicodeBlock;
    std::optional<std::string> ansiText;
};

class UnicodeRoster : public CommandTest,
                      public ::testing::WithParamInterface<vandrel::testing::UnicodeRoster> {
protected:
    Draw GenerateAndCopy(const std::wstring& inputBoxText) {
        Draw draw;
        RunMainDialog([&](DialogScript& script) {
            script.SetText(IDC_INPUT_BOX, inputBoxText);
            Press(script, IDC_GENERATE);
            Press(script, IDC_COPY);
            draw.outputBox = script.ItemText(IDC_OUTPUT_BOX);
            draw.unicodeBlock = script.ClipboardData(CF_UNICODETEXT);
            draw.ansiText = UpToNul(script.ClipboardData(CF_TEXT));
        });
        draw.stored = Stored();
        return draw;
    }
};

// The pairing text is the CLI's for the same roster and seed, byte for byte; the output
// box and the clipboard hold it as UTF-16, and 8-bit readers get the system's conversion.
TEST_P(UnicodeRoster, IsDrawnWithEveryNameAsTypedAndCopiedAsUnicodeText) {
    const vandrel::testing::UnicodeRoster& roster = GetParam();
    const Draw draw = GenerateAndCopy(AsInputBoxText(roster.text));
    EXPECT_EQ(draw.stored, roster.pairingText);
    EXPECT_EQ(draw.outputBox, FromUtf8(roster.pairingText));
    EXPECT_EQ(draw.unicodeBlock, UnicodeBlock(FromUtf8(roster.pairingText)));
    EXPECT_EQ(draw.ansiText, std::string(roster.codePage1252Text));
}

INSTANTIATE_TEST_SUITE_P(Scripts, UnicodeRoster,
                         ::testing::ValuesIn(vandrel::testing::kUnicodeRosters),
                         [](const auto& info) { return std::string(info.param.name); });

// A surrogate without its partner: only a broken paste brings one, and no UTF-8 text
// holds it, so the CLI cannot be given this roster. Its draw for tick count 0 is the one
// the CLI prints for a roster of the same shape, "A\nB*\nC\nD*": "C vs. D", "A vs. B".
TEST_F(CommandTest, UnpairedSurrogatesNeverMergeTwoNames) {
    const std::wstring roster = L"a\xD800\r\na\xFFFD*\r\na\xDC00\r\n\xDC00\xD800*";
    const std::wstring pairs = L"a\xDC00 vs. \xDC00\xD800\r\na\xD800 vs. a\xFFFD\r\n";
    std::wstring outputBox;
    std::optional<std::string> clipboard;
    RunMainDialog([&](DialogScript& script) {
        script.SetText(IDC_INPUT_BOX, roster);
        Press(script, IDC_GENERATE);
        Press(script, IDC_COPY);
        outputBox = script.ItemText(IDC_OUTPUT_BOX);
        clipboard = script.ClipboardData(CF_UNICODETEXT);
    });
    EXPECT_EQ(outputBox, pairs);
    EXPECT_EQ(clipboard, UnicodeBlock(pairs));
    // Each lone surrogate in its three-byte form, U+FFFD as itself.
    EXPECT_EQ(Stored(),
              "a\xED\xB0\x80 vs. \xED\xB0\x80\xED\xA0\x80\r\n"
              "a\xED\xA0\x80 vs. a\xEF\xBF\xBD\r\n");
}

class TooFewPlayers : public CommandTest,
                      public ::testing::WithParamInterface<vandrel::testing::TooFewPlayersRoster> {
};

// Every roster here has at least two lines, so the refusal comes after intake; the
// earlier pairing stays in the output box and on Copy's side.
TEST_P(TooFewPlayers, AreRefusedAndTheEarlierPairingIsKept) {
    std::optional<std::string> clipboard;
    RunMainDialog([&](DialogScript& script) {
        script.SetText(IDC_INPUT_BOX, kRoster);
        Press(script, IDC_GENERATE);
        script.SetText(IDC_INPUT_BOX, AsInputBoxText(GetParam().text));
        Press(script, IDC_GENERATE, L"Error", kTooFewNames);
        EXPECT_EQ(script.ItemText(IDC_OUTPUT_BOX), kRosterPairsWide);
        Press(script, IDC_COPY);
        clipboard = script.ClipboardData(CF_UNICODETEXT);
    });
    EXPECT_EQ(Stored(), kRosterPairs);
    EXPECT_EQ(clipboard, UnicodeBlock(kRosterPairsWide));
}

INSTANTIATE_TEST_SUITE_P(Rosters, TooFewPlayers,
                         ::testing::ValuesIn(vandrel::testing::kTooFewPlayersRosters),
                         [](const auto& info) { return std::string(info.param.name); });

// The players of a pairing text, each pairing line split into its one or two names.
std::vector<std::wstring> PlayersIn(const std::wstring& pairingText) {
    std::vector<std::wstring> players;
    for (std::size_t start = 0; start < pairingText.size();) {
        const std::size_t end = pairingText.find(L"\r\n", start);
        std::wstring line = pairingText.substr(start, end - start);
        start = end == std::wstring::npos ? pairingText.size() : end + 2;
        for (std::wstring_view suffix : {L" gets a free round.", L" (need a host)"}) {
            if (line.ends_with(suffix)) line.resize(line.size() - suffix.size());
        }
        if (const std::size_t vs = line.find(L" vs. "); vs != std::wstring::npos) {
            players.push_back(line.substr(0, vs));
            line.erase(0, vs + 5);
        }
        players.push_back(line);
    }
    return players;
}

// 10,000 players: some 140,000 characters of roster and as many of pairings, over four times
// the edit control's default limit. A paste past a box's limit is cut without a word.
TEST_F(CommandTest, ABigPasteIsTakenWholeAndEveryPlayerDrawn) {
    std::vector<std::wstring> names;
    std::wstring roster;
    for (int i = 0; i < 10000; ++i) {
        const std::wstring number = std::to_wstring(100000 + i).substr(1);
        names.push_back((i % 2 == 0 ? L"Player " : L"\u0418\u0433\u0440\u043e\u043a ") + number);
        roster += names.back() + (i % 3 == 0 ? L"*\r\n" : L"\r\n");
    }
    ClipboardUser().Put(roster);
    std::wstring inputBox;
    std::wstring outputBox;
    RunMainDialog([&](DialogScript& script) {
        script.Post(script.Item(IDC_INPUT_BOX), WM_PASTE);
        inputBox = script.ItemText(IDC_INPUT_BOX);
        Press(script, IDC_GENERATE);
        outputBox = script.ItemText(IDC_OUTPUT_BOX);
    });
    EXPECT_EQ(inputBox.size(), roster.size());
    EXPECT_TRUE(inputBox == roster) << "the input box does not hold the pasted roster";
    EXPECT_TRUE(outputBox == FromUtf8(Stored())) << "the output box does not hold the pairings";
    std::vector<std::wstring> drawn = PlayersIn(outputBox);
    EXPECT_EQ(drawn.size(), names.size());
    std::sort(drawn.begin(), drawn.end());
    std::sort(names.begin(), names.end());
    EXPECT_TRUE(drawn == names) << "the players drawn are not the players pasted";
}

// A roster too large for the memory, here a heap that gives no block over 16 KiB: the
// refusal is shown as any other, and a roster that fits is drawn after it.
TEST_F(CommandTest, ARosterTooLargeForTheMemoryIsRefusedAndTheNextOneDrawn) {
    std::wstring roster;
    for (int i = 0; i < 2000; ++i) {
        roster += L"Player " + std::to_wstring(i) + L"\r\n";
    }
    RunMainDialog([&](DialogScript& script) {
        script.SetText(IDC_INPUT_BOX, roster);
        const vandrel::testing::BlockLimit limit(std::size_t{16} << 10);
        Press(script, IDC_GENERATE, L"Error", kOutOfMemory);
        EXPECT_EQ(script.ItemText(IDC_OUTPUT_BOX), L"");
        script.SetText(IDC_INPUT_BOX, kRoster);
        Press(script, IDC_GENERATE);
        EXPECT_EQ(script.ItemText(IDC_OUTPUT_BOX), kRosterPairsWide);
    });
    EXPECT_EQ(Stored(), kRosterPairs);
}

TEST_F(CommandTest, GenerateNeverChangesTheInputBox) {
    RunMainDialog([](DialogScript& script) {
        const std::wstring typed = L" Anna \r\n\r\n*\r\nBob**\r\nanna\r\n";
        script.SetText(IDC_INPUT_BOX, typed);
        Press(script, IDC_GENERATE);
        EXPECT_EQ(script.ItemText(IDC_INPUT_BOX), typed);
        EXPECT_EQ(script.ItemText(IDC_OUTPUT_BOX),
                  L"anna vs. Bob*\r\n Anna  gets a free round.\r\n");
    });
}

TEST_F(CommandTest, TheSameTickCountGivesTheSameDrawAndAnotherOneMayNot) {
    const std::wstring roster =
        L"Ann\r\nBen*\r\nCai\r\nDev*\r\nEli\r\nFay\r\nGus*\r\nHan\r\nIda\r\nJon*\r\nKim";
    std::vector<std::wstring> draws;
    RunMainDialog([&](DialogScript& script) {
        script.SetText(IDC_INPUT_BOX, roster);
        for (std::uint32_t ticks : {123456789u, 123456789u, 987654321u}) {
            FixTickCount(ticks);
            Press(script, IDC_GENERATE);
            draws.push_back(script.ItemText(IDC_OUTPUT_BOX));
        }
    });
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0], draws[1]);
    EXPECT_NE(draws[0], draws[2]);
}

TEST_F(CommandTest, ClipboardHeldByAnotherWindowIsReportedAndLeftAlone) {
    std::optional<std::string> clipboard;
    RunMainDialog([&](DialogScript& script) {
        script.SetText(IDC_INPUT_BOX, kRoster);
        Press(script, IDC_GENERATE);
        ClipboardUser other;
        ASSERT_TRUE(other.Open());
        Press(script, IDC_COPY, L"Error", L"Cannot open clipboard!");
        CloseClipboard();
        clipboard = script.ClipboardData(CF_UNICODETEXT);
        // Once the other window lets go, the same pairing can be copied.
        Press(script, IDC_COPY);
        EXPECT_EQ(script.ClipboardData(CF_UNICODETEXT), UnicodeBlock(kRosterPairsWide));
    });
    EXPECT_EQ(clipboard, UnicodeBlock(kSentinel));
}

struct CopyFailure {
    const char* name;
    void (*refuse)(bool);
    const wchar_t* message;
};

const CopyFailure kCopyFailures[] = {
    {"AllocationRefused", &RefuseGlobalAllocations,
     L"There is not enough memory to copy the pairings. The clipboard was left empty."},
    {"BlockRefusedByTheClipboard", &RefuseClipboardData,
     L"The clipboard did not take the pairings. It was left empty."},
};

class FailedCopy : public CommandTest, public ::testing::WithParamInterface<CopyFailure> {};

TEST_P(FailedCopy, IsReportedWithTheClipboardClosedAndEmpty) {
    const CopyFailure& failure = GetParam();
    RunMainDialog([&](DialogScript& script) {
        script.SetText(IDC_INPUT_BOX, kRoster);
        Press(script, IDC_GENERATE);
        failure.refuse(true);
        script.Click(IDC_COPY);
        const auto box = script.WaitForMessageBox();
        EXPECT_EQ(box.caption, L"Error");
        EXPECT_EQ(box.text, failure.message);
        // The box shows only after the clipboard has been closed again.
        ClipboardUser other;
        EXPECT_TRUE(other.Open());
        CloseClipboard();
        script.CloseMessageBox(box);
        EXPECT_EQ(script.ClipboardData(CF_UNICODETEXT), std::nullopt);
        EXPECT_EQ(script.ClipboardData(CF_TEXT), std::nullopt);

        // Nothing of the pairing is lost: once the system is willing, Copy works.
        failure.refuse(false);
        Press(script, IDC_COPY);
        EXPECT_EQ(script.ClipboardData(CF_UNICODETEXT), UnicodeBlock(kRosterPairsWide));
        EXPECT_EQ(script.ItemText(IDC_OUTPUT_BOX), kRosterPairsWide);
    });
}

INSTANTIATE_TEST_SUITE_P(Copy, FailedCopy, ::testing::ValuesIn(kCopyFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandTest, ClipboardBlockIsTheStoredTextWithItsOnlyNulAtTheEnd) {
    std::optional<std::string> clipboard;
    RunMainDialog([&](DialogScript& script) {
        std::wstring roster;
        for (int i = 0; i < 40; ++i) roster += L"Spieler " + std::to_wstring(i) + L"\u00df*\r\n";
        script.SetText(IDC_INPUT_BOX, roster);
        Press(script, IDC_GENERATE);
        Press(script, IDC_COPY);
        clipboard = script.ClipboardData(CF_UNICODETEXT);
    });
    ASSERT_TRUE(clipboard.has_value());
    const std::wstring stored = FromUtf8(Stored());
    ASSERT_EQ(clipboard->size(), (stored.size() + 1) * sizeof(wchar_t));
    std::wstring units(stored.size() + 1, L'\0');
    std::memcpy(units.data(), clipboard->data(), clipboard->size());
    EXPECT_EQ(units.find(L'\0'), stored.size());
    units.pop_back();
    EXPECT_EQ(units, stored);
}

TEST_F(CommandTest, AboutShowsEightLinesWithoutATrailingBreak) {
    RunMainDialog([](DialogScript& script) {
        script.Click(IDC_ABOUT);
        const auto box = script.WaitForMessageBox();
        EXPECT_EQ(box.caption, L"About");
        EXPECT_EQ(box.text.rfind(
                      L"Pairing application for tourneys.\r\n"
                      L"Enter only one player per line.\r\n"
                      L"If a player cannot host, mark him with a * at the end of his name. \r\n"
                      L"This application will try to pair the players according to if they "
                      L"can host or not.\r\n",
                      0),
                  0u);
        std::size_t breaks = 0;
        for (std::size_t at = box.text.find(L"\r\n"); at != std::wstring::npos;
             at = box.text.find(L"\r\n", at + 2)) {
            ++breaks;
        }
        EXPECT_EQ(breaks, 7u);
        EXPECT_NE(box.text.substr(box.text.size() - 2), L"\r\n");
        script.CloseMessageBox(box);
    });
}

}  // namespace
