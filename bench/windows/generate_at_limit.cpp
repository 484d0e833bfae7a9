// Times the Generate command on the real dialog with the input box holding short names:
// as many as fit in the edit control's default text limit, and 10,000. For comparison,
// over the same texts: reading the box's text once, as the command does, and the edit
// control's line messages for every line, as the command did before. No test hooks are
// installed: the dialog runs as in the program, and a second thread sends it the button's
// command. The output box's share is timed apart.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "generate.h"
#include "resource.h"
#include "vandrel_dlg.h"

namespace {

constexpr int kRuns = 15;
constexpr DWORD kBoxStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                            ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN;

class Stopwatch {
public:
    Stopwatch() { QueryPerformanceCounter(&start_); }
    double Milliseconds() const {
        LARGE_INTEGER now;
        LARGE_INTEGER frequency;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        return 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) /
               static_cast<double>(frequency.QuadPart);
    }

private:
    LARGE_INTEGER start_;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Distinct names of three characters, every third one unable to host, one per line,
// as many as fit in `limit` characters, `names` at most.
std::wstring RosterUpTo(std::size_t limit, std::size_t names) {
    static constexpr wchar_t kAlphabet[] =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::size_t kBase = std::size(kAlphabet) - 1;
    std::wstring roster;
    for (std::size_t i = 0; i < names; ++i) {
        std::wstring line{kAlphabet[i / kBase / kBase % kBase], kAlphabet[i / kBase % kBase],
                          kAlphabet[i % kBase]};
        if (i % 3 == 2) line += L'*';
        const std::wstring separator = roster.empty() ? L"" : L"\r\n";
        if (roster.size() + separator.size() + line.size() > limit) return roster;
        roster += separator + line;
    }
    return roster;
}

// What the Generate command asked of the box before it read the text once: every line's
// start, length and characters.
void ReadEveryLine(HWND box) {
    const auto lines = static_cast<int>(SendMessageW(box, EM_GETLINECOUNT, 0, 0));
    std::wstring buffer;
    for (int line = 0; line < lines; ++line) {
        const auto start = SendMessageW(box, EM_LINEINDEX, line, 0);
        const auto length = static_cast<std::size_t>(SendMessageW(box, EM_LINELENGTH, start, 0));
        buffer.assign(length + 1, L'\0');
        *reinterpret_cast<WORD*>(buffer.data()) = static_cast<WORD>(length);
        SendMessageW(box, EM_GETLINE, line, reinterpret_cast<LPARAM>(buffer.data()));
    }
}

void ReadWholeText(HWND box) {
    std::wstring text(static_cast<std::size_t>(SendMessageW(box, WM_GETTEXTLENGTH, 0, 0)) + 1,
                      L'\0');
    SendMessageW(box, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
}

// The median time of `read` over a box of its own holding `roster`.
double ReadingAlone(const std::wstring& roster, void (*read)(HWND)) {
    HWND box = CreateWindowExW(0, L"EDIT", L"", kBoxStyle, 0, 0, 400, 200, nullptr, nullptr,
                               nullptr, nullptr);
    SetWindowTextW(box, roster.c_str());
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        Stopwatch watch;
        read(box);
        runs.push_back(watch.Milliseconds());
    }
    DestroyWindow(box);
    return Median(runs);
}

HWND WaitForDialog() {
    for (;;) {
        if (HWND dialog = FindWindowW(nullptr, L"Vandrel"); dialog && IsWindowVisible(dialog)) {
            return dialog;
        }
        Sleep(10);
    }
}

// Each run is one WM_COMMAND sent from this thread; the dialog's thread runs the whole
// command before SendMessage returns.
std::vector<double> TimeGenerate(HWND dialog, const std::wstring& roster) {
    HWND input = GetDlgItem(dialog, IDC_INPUT_BOX);
    HWND button = GetDlgItem(dialog, IDC_GENERATE);
    SendMessageW(input, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(roster.c_str()));
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        Stopwatch watch;
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_GENERATE, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        runs.push_back(watch.Milliseconds());
    }
    return runs;
}

// The output box's share of a Generate: its text replaced by the same pairing text again,
// as the command replaces it (select all, scroll to the caret, replace the selection).
std::vector<double> TimeReplacingOutput(HWND dialog) {
    HWND output = GetDlgItem(dialog, IDC_OUTPUT_BOX);
    std::wstring text(static_cast<std::size_t>(SendMessageW(output, WM_GETTEXTLENGTH, 0, 0)) + 1,
                      L'\0');
    SendMessageW(output, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        Stopwatch watch;
        SendMessageW(output, EM_SETSEL, 0, -1);
        SendMessageW(output, EM_SCROLLCARET, 0, 0);
        SendMessageW(output, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
        runs.push_back(watch.Milliseconds());
    }
    return runs;
}

// The tourney layer and the engine alone on the same names (ASCII, so the UTF-8 text is
// the characters narrowed), with no box to read or fill.
double GenerateAlone(const std::wstring& roster) {
    std::string text;
    for (const wchar_t c : roster) {
        if (c != L'\r') {
            text += static_cast<char>(c);
        }
    }
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        Stopwatch watch;
        const auto generated =
            vandrel::tourney::Generate(vandrel::tourney::TextLines(text), [] { return 1U; });
        runs.push_back(watch.Milliseconds());
        if (generated.refusal != vandrel::tourney::Refusal::kNone) {
            std::printf("the names were refused\n");
        }
    }
    return Median(runs);
}

struct Timed {
    std::vector<double> generate;
    std::vector<double> replaceOutput;
};

void Report(const char* what, const std::wstring& roster, const Timed& timed) {
    const std::vector<double>& generate = timed.generate;
    const auto lines = std::count(roster.begin(), roster.end(), L'\n') + 1;
    std::printf("%s: %zu characters, %lld lines of 3-4 characters\n", what, roster.size(),
                static_cast<long long>(lines));
    std::printf("  Generate command: median %.1f ms over %d runs (fastest %.1f)\n",
                Median(generate), kRuns, *std::min_element(generate.begin(), generate.end()));
    std::printf("  of which the output box's text replaced alone: median %.1f ms\n",
                Median(timed.replaceOutput));
    std::printf("  the tourney layer and the engine alone: median %.2f ms\n",
                GenerateAlone(roster));
    std::printf("  reading the box's text once (WM_GETTEXT): median %.2f ms\n",
                ReadingAlone(roster, &ReadWholeText));
    std::printf("  the line messages for every line instead: median %.1f ms\n",
                ReadingAlone(roster, &ReadEveryLine));
}

}  // namespace

int main() {
    HWND probe = CreateWindowExW(0, L"EDIT", L"", kBoxStyle, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    const auto limit = static_cast<std::size_t>(SendMessageW(probe, EM_GETLIMITTEXT, 0, 0));
    DestroyWindow(probe);
    const std::wstring atLimit = RosterUpTo(limit, SIZE_MAX);
    const std::wstring tenThousand = RosterUpTo(SIZE_MAX, 10000);

    Timed atLimitTimes;
    Timed tenThousandTimes;
    std::thread driver([&] {
        HWND dialog = WaitForDialog();
        atLimitTimes.generate = TimeGenerate(dialog, atLimit);
        atLimitTimes.replaceOutput = TimeReplacingOutput(dialog);
        tenThousandTimes.generate = TimeGenerate(dialog, tenThousand);
        tenThousandTimes.replaceOutput = TimeReplacingOutput(dialog);
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    });
    CVandrelDlg dialog;
    dialog.DoModal();
    driver.join();

    std::printf("the edit control's default limit: %zu characters\n", limit);
    Report("names up to the default limit", atLimit, atLimitTimes);
    Report("10,000 names", tenThousand, tenThousandTimes);
    return 0;
}
