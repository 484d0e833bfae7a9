#include <string>

#include "clipboard.h"
#include "draw.h"
#include "intake.h"
#include "system_services.h"
#include "utf8_text.h"
#include "vandrel_dlg.h"

namespace {

constexpr wchar_t kTooFewNames[] =
    L"It looks like you forgot to enter at least two names! Please try again.";
constexpr wchar_t kGenerateFirst[] = L"Please generate the pairings first!";
constexpr wchar_t kCannotOpenClipboard[] = L"Cannot open clipboard!";
constexpr wchar_t kNoMemoryForClipboard[] =
    L"There is not enough memory to copy the pairings. The clipboard was left empty.";
constexpr wchar_t kClipboardRefused[] =
    L"The clipboard did not take the pairings. It was left empty.";

constexpr wchar_t kAboutText[] =
    L"Pairing application for tourneys.\r\n"
    L"Enter only one player per line.\r\n"
    L"If a player cannot host, mark him with a * at the end of his name. \r\n"
    L"This application will try to pair the players according to if they can host or not.\r\n"
    L"Written by the Vandrel developers.\r\n"
    L"https://vandrel.example/\r\n"
    L"https://vandrel.example/guide\r\n"
    L"https://vandrel.example/source";

const wchar_t* AsWide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// Takes the box's lines as the box itself divides its text: a line ends at CR LF, or at
// CR CR LF (a soft line break), and a text ending in a line break has an empty last line.
// The text is read once: asking the box for each line in turn costs time quadratic in the
// line count under Wine, seconds for a roster of 10,000 names.
void TakeAllLines(const CEdit& box) {
    const std::wstring text = box.GetWindowText();
    const std::u16string_view all(reinterpret_cast<const char16_t*>(text.data()), text.size());
    for (std::size_t start = 0;;) {
        const std::size_t end = all.find(u"\r\n", start);
        std::u16string_view line = all.substr(start, end - start);
        if (end == std::u16string_view::npos) {
            vandrel::intake::TakeLine(NarrowToUtf8(line));
            return;
        }
        if (line.ends_with(u'\r')) line.remove_suffix(1);
        vandrel::intake::TakeLine(NarrowToUtf8(line));
        start = end + 2;
    }
}

void ReplaceAllText(const CEdit& box, const std::u16string& text) {
    box.SetSel(0, -1);
    box.SendMessage(EM_SCROLLCARET);
    box.ReplaceSel(AsWide(text), false);
}

}  // namespace

void CVandrelDlg::OnGeneratePairings() {
    vandrel::intake::Clear();
    vandrel::draw::Clear();

    if (m_inputBox.GetLineCount() < 2) {
        MessageBox(kTooFewNames, L"Error", MB_OK);
        return;
    }
    TakeAllLines(m_inputBox);
    if (!vandrel::intake::DuplicateList().Empty()) {
        MessageBox(AsWide(WidenFromUtf8(vandrel::intake::DuplicateReport())), L"Duplicate players!",
                   MB_OK);
        return;
    }
    // Two lines may still hold fewer than two players: empty lines and lone host markers
    // are no players.
    if (vandrel::intake::Roster().Size() < 2) {
        MessageBox(kTooFewNames, L"Error", MB_OK);
        return;
    }

    vandrel::draw::DrawAndPair(&ReadTickCount);
    m_pairingText = vandrel::draw::PairingText();
    ReplaceAllText(m_outputBox, WidenFromUtf8(m_pairingText));
}

void CVandrelDlg::OnCopyToClipboard() {
    if (m_outputBox.GetLineCount() < 2) {
        MessageBox(kGenerateFirst, L"Error!", MB_OK);
        return;
    }
    switch (PutTextOnClipboard(m_hWnd, WidenFromUtf8(m_pairingText))) {
        case ClipboardResult::kCopied:
            break;
        case ClipboardResult::kCannotOpen:
            MessageBox(kCannotOpenClipboard, L"Error", MB_OK);
            break;
        case ClipboardResult::kNoMemory:
            MessageBox(kNoMemoryForClipboard, L"Error", MB_OK);
            break;
        case ClipboardResult::kRefused:
            MessageBox(kClipboardRefused, L"Error", MB_OK);
            break;
    }
}

void CVandrelDlg::OnAbout() { MessageBox(kAboutText, L"About", MB_OK); }
