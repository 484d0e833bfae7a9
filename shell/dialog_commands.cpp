#include <new>
#include <string>

#include "clipboard.h"
#include "formats.h"
#include "generate.h"
#include "messages.h"
#include "system_services.h"
#include "utf8_text.h"
#include "vandrel_dlg.h"

namespace {

namespace messages = vandrel::tourney::messages;

const wchar_t* AsWide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// A message of the tourney layer as a box shows it: CR LF, UTF-16.
std::u16string ForBox(std::string_view text) {
    return WidenFromUtf8(vandrel::tourney::WithCrLf(text));
}

// The input box's lines as the box itself divides its text: a line ends at CR LF, or at
// CR CR LF (a soft line break), and a text ending in a line break has an empty last line.
// The line count is asked first, as a Generate that stops there reads no text. The text is
// then read once: asking the box for each line in turn costs time quadratic in the line
// count under Wine, seconds for a roster of 10,000 names.
class BoxLines final : public vandrel::tourney::Lines {
public:
    explicit BoxLines(const CEdit& box) : box_(box) {}

    std::size_t Count() const override { return static_cast<std::size_t>(box_.GetLineCount()); }

    void ForEach(const std::function<void(std::string_view)>& take) const override {
        const std::wstring text = box_.GetWindowText();
        const std::u16string_view all(reinterpret_cast<const char16_t*>(text.data()), text.size());
        for (std::size_t start = 0;;) {
            const std::size_t end = all.find(u"\r\n", start);
            std::u16string_view line = all.substr(start, end - start);
            if (end == std::u16string_view::npos) {
                take(NarrowToUtf8(line));
                return;
            }
            if (line.ends_with(u'\r')) {
                line.remove_suffix(1);
            }
            take(NarrowToUtf8(line));
            start = end + 2;
        }
    }

private:
    const CEdit& box_;
};

void Show(CVandrelDlg& dialog, const vandrel::tourney::Message& message) {
    dialog.MessageBox(AsWide(ForBox(message.text)), AsWide(WidenFromUtf8(message.caption)), MB_OK);
}

void ReplaceAllText(const CEdit& box, const std::u16string& text) {
    box.SetSel(0, -1);
    box.SendMessage(EM_SCROLLCARET);
    box.ReplaceSel(AsWide(text), false);
}

}  // namespace

void CVandrelDlg::OnGeneratePairings() {
    const vandrel::tourney::Generated generated =
        vandrel::tourney::Generate(BoxLines(m_inputBox), &ReadTickCount);
    if (generated.refusal != vandrel::tourney::Refusal::kNone) {
        Show(*this, generated.message);
        return;
    }
    // Generate answers for the roster and the draw; the round's texts for the box are
    // written here, and an exception must not unwind into the system's code that called
    // the dialog procedure. What was shown and stored before stays.
    try {
        vandrel::tourney::StringSink text;
        vandrel::tourney::WriteRound(vandrel::tourney::Format::kText, generated.pairings, "\r\n",
                                     text);
        const std::u16string shown = WidenFromUtf8(text.text);
        ReplaceAllText(m_outputBox, shown);
        m_pairingText = std::move(text.text);
    } catch (const std::bad_alloc&) {
        Show(*this, messages::OutOfMemory());
    }
}

void CVandrelDlg::OnCopyToClipboard() {
    if (m_outputBox.GetLineCount() < 2) {
        Show(*this, messages::GenerateFirst());
        return;
    }
    switch (PutTextOnClipboard(m_hWnd, WidenFromUtf8(m_pairingText))) {
        case ClipboardResult::kCopied:
            break;
        case ClipboardResult::kCannotOpen:
            Show(*this, messages::CannotOpenClipboard());
            break;
        case ClipboardResult::kNoMemory:
            Show(*this, messages::NoMemoryForClipboard());
            break;
        case ClipboardResult::kRefused:
            Show(*this, messages::ClipboardRefused());
            break;
    }
}

void CVandrelDlg::OnAbout() { Show(*this, messages::About()); }
