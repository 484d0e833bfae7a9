#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "utf8.h"

// The command line's input: the whole text read at once, then its lines checked and
// handed to roster intake as views into that text.
namespace vandrel::cli {

// Bytes read from a file or a stream, held once.
struct Text {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;

    [[nodiscard]] std::string_view View() const { return {bytes.get(), size}; }
};

struct TextRead {
    Text text;
    int error = 0;  // errno of a failed read
};

// Reads everything from `fd`: a regular file in one buffer of its size, anything else in
// a buffer that grows.
TextRead ReadAll(int fd);

struct PlayersTaken {
    std::size_t lines = 0;    // lines of the text, when all were taken
    std::size_t badLine = 0;  // 1-based number of the first line that is not UTF-8
    Utf8Check badText;        // what is wrong with it
};

// Gives every line of `text` to intake::TakeLine, after checking that it is UTF-8
// without NUL. Stops at the first line that is not.
PlayersTaken TakePlayers(std::string_view text);

}  // namespace vandrel::cli
