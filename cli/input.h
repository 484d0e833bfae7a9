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
    int error = 0;  // errno of a failed read
};

// Reads everything from `fd`: a regular file mapped where the system can, else in one
// buffer of its size; anything else in a buffer that grows.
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
