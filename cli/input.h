#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "generate.h"

// The command line's input: the whole text of a file or a stream, read at once.
namespace vandrel::cli {

// Gives a Text's bytes back: unmaps a mapped file, deletes a buffer read into.
struct TextRelease {
    std::size_t mappedSize = 0;  // 0 for a buffer from new[]
    void operator()(const char* bytes) const;
};

// Bytes read from a file or a stream, or a regular file mapped, held once.
struct Text {
    std::unique_ptr<const char[], TextRelease> bytes;
    std::size_t size = 0;

    [[nodiscard]] std::string_view View() const { return {bytes.get(), size}; }
};

struct TextRead {
    Text text;
    int error = 0;          // errno of a failed read
    bool tooLarge = false;  // more than messages::kMostTextBytes bytes: nothing is kept
};

// Reads everything from `fd`: a regular file mapped where the system can, else in one
// buffer of its size; anything else in a buffer that grows. What is not read whole:
// - a file or stream of more than messages::kMostTextBytes bytes, refused as tooLarge as
//   soon as its size shows (a regular file before a byte is read, a stream once it has
//   given one byte too many), so that a stream that never ends costs no more than that;
// - a stream with a byte that is not UTF-8 text or is NUL: reading stops soon after it, and
//   the text ends there. Every reader of the command line refuses such a text at its first
//   fault, and says where from the bytes before it, so nothing it says is lost, and
//   /dev/zero costs one buffer, not all the memory there is.
TextRead ReadAll(int fd);

// The players' lines, cut as the page cuts them, with the pages of the lines taken given
// back to the system as intake goes (the roster holds copies of the names): for a Text's
// bytes that nothing reads once Generate has taken them.
class DroppingLines final : public tourney::Lines {
public:
    explicit DroppingLines(std::string_view text) : lines_(text), text_(text) {}
    [[nodiscard]] std::size_t Count() const override { return lines_.Count(); }
    void ForEach(const std::function<void(std::string_view)>& take) const override;

private:
    tourney::TextLines lines_;
    std::string_view text_;
};

}  // namespace vandrel::cli
