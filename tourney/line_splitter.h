#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// Cuts the whole input text into lines, as the command line reads it: a UTF-8 byte-order
// mark at the very start is skipped; lines end at LF; one CR right before the LF, or at
// the very end of the text, is dropped; the text has one line more than it has LFs, so a
// text that ends with LF has an empty last line. The lines are views into the text.
namespace vandrel::tourney {

class LineCursor {
public:
    explicit LineCursor(std::string_view text) : rest_(text) {
        constexpr std::string_view kBom = "\xEF\xBB\xBF";
        if (rest_.starts_with(kBom)) {
            rest_.remove_prefix(kBom.size());
        }
    }

    // Moves to the next line; false after the last.
    bool Next(std::string_view& line) {
        if (done_) {
            return false;
        }
        const void* lf = rest_.empty() ? nullptr : std::memchr(rest_.data(), '\n', rest_.size());
        const std::size_t length =
            lf == nullptr ? rest_.size()
                          : static_cast<std::size_t>(static_cast<const char*>(lf) - rest_.data());
        line = rest_.substr(0, length);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        done_ = lf == nullptr;
        rest_.remove_prefix(done_ ? length : length + 1);
        ++lines_;
        return true;
    }

    // The lines given out so far.
    [[nodiscard]] std::size_t Lines() const { return lines_; }

private:
    std::string_view rest_;
    std::size_t lines_ = 0;
    bool done_ = false;
};

// The offset of the first CR that the lines do not drop (one neither right before an LF nor
// at the very end of the text), or npos. Such a CR ends no line: a text saved with line ends
// of CR alone reads as one line.
inline std::size_t FindLoneCr(std::string_view text) {
    for (std::size_t at = text.find('\r'); at != std::string_view::npos;
         at = text.find('\r', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] != '\n') {
            return at;
        }
    }
    return std::string_view::npos;
}

struct SplitResult {
    std::size_t lines = 0;  // the lines given out, the last one included
    bool stopped = false;   // onLine returned false
};

// Gives each line of `text`, in order, to onLine(std::string_view line), which returns
// false to stop.
template <class OnLine>
SplitResult SplitLines(std::string_view text, OnLine&& onLine) {
    LineCursor cursor(text);
    std::string_view line;
    while (cursor.Next(line)) {
        if (!onLine(line)) {
            return {cursor.Lines(), true};
        }
    }
    return {cursor.Lines(), false};
}

}  // namespace vandrel::tourney
