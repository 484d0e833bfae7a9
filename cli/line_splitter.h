#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// Cuts a text that arrives in pieces into lines, as the command line reads its input:
// a UTF-8 byte-order mark at the very start is skipped; lines end at LF; one CR right
// before the LF, or at the very end of the text, is dropped; the text has one line more
// than it has LFs, so a text that ends with LF has an empty last line.
namespace vandrel::cli {

class LineSplitter {
public:
    // Gives each complete line in `piece` to onLine(std::string_view line), which returns
    // false to stop. Returns false once onLine has stopped; nothing more may be fed then.
    template <class OnLine>
    bool Feed(std::string_view piece, OnLine&& onLine) {
        if (!started_) {
            const std::size_t take = std::min(kBom.size() - head_.size(), piece.size());
            head_.append(piece.substr(0, take));
            piece.remove_prefix(take);
            if (head_.size() < kBom.size()) {
                return true;
            }
            if (!Start(onLine)) {
                return false;
            }
        }
        return Cut(piece, onLine);
    }

    // Ends the text: gives the last line, which may be empty, to onLine.
    template <class OnLine>
    bool Finish(OnLine&& onLine) {
        if (!started_ && !Start(onLine)) {
            return false;
        }
        std::string_view last = pending_;
        if (!last.empty() && last.back() == '\r') {
            last.remove_suffix(1);
        }
        ++lines_;
        return onLine(last);
    }

    // For onLine, once it is done with the line it was given: gives back the memory that
    // held a line gathered from several pieces. The line's text is gone afterwards.
    void ReleaseLine() { std::string().swap(pending_); }

    // The lines given out so far; after Finish, the number of lines of the text.
    [[nodiscard]] std::size_t Lines() const { return lines_; }

private:
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";

    template <class OnLine>
    bool Start(OnLine& onLine) {
        started_ = true;
        std::string head;
        head.swap(head_);
        return Cut(head == kBom ? std::string_view() : std::string_view(head), onLine);
    }

    template <class OnLine>
    bool Cut(std::string_view piece, OnLine& onLine) {
        for (;;) {
            const std::size_t lf = piece.find('\n');
            if (lf == std::string_view::npos) {
                pending_.append(piece);
                return true;
            }
            std::string_view line = piece.substr(0, lf);
            if (!pending_.empty()) {
                pending_.append(line);
                line = pending_;
            }
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            ++lines_;
            if (!onLine(line)) {
                return false;
            }
            pending_.clear();
            piece.remove_prefix(lf + 1);
        }
    }

    bool started_ = false;
    std::string head_;     // the first bytes, until it is clear whether they are a BOM
    std::string pending_;  // the start of a line whose LF has not come yet
    std::size_t lines_ = 0;
};

}  // namespace vandrel::cli
