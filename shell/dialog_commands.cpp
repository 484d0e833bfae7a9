#include "dialog_commands.h"

#include <string>

#include "ansi_codec.h"
#include "clipboard.h"
#include "draw.h"
#include "intake.h"
#include "system_services.h"
#include "vandrel_dlg.h"

namespace {

std::string g_storedPairingText;

constexpr wchar_t kTooFewLines[] =
    L"It looks like you forgot to enter at least two names! Please try again.";
constexpr wchar_t kGenerateFirst[] = L"Please generate the pairings first!";
constexpr wchar_t kCannotOpenClipboard[] = L"Cannot open clipboard!";
constexpr wchar_t kNoMemoryForClipboard[] =
    L"There is not enough memory to copy the pairings. The clipboard was left empty.";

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

// Reads line `index` of the box as the box reports it: start, then length, then the
// characters. `buffer` is reused from line to line.
std::u16string_view ReadLine(const CEdit& box, int index, std::u16string& buffer) {
    const int start = box.LineIndex(index);
    const int length = box.LineLength(start);
    buffer.resize(static_cast<std::size_t>(length) + 1);
    box.GetLine(index, reinterpret_cast<wchar_t*>(buffer.data()), length);
    return std::u16string_view(buffer.data(), static_cast<std::size_t>(length));
}

void TakeAllLines(const CEdit& box, int lineCount) {
    std::u16string buffer;
    for (int index = 0; index < lineCount; ++index) {
        const std::u16string_view line = ReadLine(box, index, buffer);
        if (line != u"*") {  // a lone host marker is ignored before any conversion
            vandrel::intake::TakeLine(NarrowToAnsi(line));
        }
    }
}

void ReplaceAllText(const CEdit& box, const std::u16string& text) {
    box.SetSel(0, -1);
    box.SendMessage(EM_SCROLLCARET);
    box.ReplaceSel(AsWide(text), false);
}

}  // namespace

const std::string& StoredPairingText() { return g_storedPairingText; }

void CVandrelDlg::OnGeneratePairings() {
    vandrel::intake::Clear();
    vandrel::draw::Clear();

    const int lineCount = m_inputBox.GetLineCount();
    if (lineCount < 2) {
        MessageBox(kTooFewLines, L"Error", MB_OK);
        return;
    }
    TakeAllLines(m_inputBox, lineCount);
    if (!vandrel::intake::DuplicateList().Empty()) {
        MessageBox(AsWide(WidenFromAnsi(vandrel::intake::DuplicateReport())), L"Duplicate players!",
                   MB_OK);
        return;
    }

    vandrel::draw::DrawAndPair(&ReadTickCount);
    g_storedPairingText = vandrel::draw::PairingText();
    ReplaceAllText(m_outputBox, WidenFromAnsi(g_storedPairingText));
}

void CVandrelDlg::OnCopyToClipboard() {
    if (m_outputBox.GetLineCount() < 2) {
        MessageBox(kGenerateFirst, L"Error!", MB_OK);
        return;
    }
    switch (PutTextOnClipboard(m_hWnd, g_storedPairingText)) {
        case ClipboardResult::kCopied:
            break;
        case ClipboardResult::kCannotOpen:
            MessageBox(kCannotOpenClipboard, L"Error", MB_OK);
            break;
        case ClipboardResult::kNoMemory:
            MessageBox(kNoMemoryForClipboard, L"Error", MB_OK);
            break;
    }
}

void CVandrelDlg::OnAbout() { MessageBox(kAboutText, L"About", MB_OK); }
