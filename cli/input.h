#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "utf8.h"

// The command line's input: the whole text read at once, then its lines checked and
// handed to roster intake as views into that text.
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

struct PlayersTaken {
    std::size_t lines = 0;    // lines of the text, when all were taken
    std::size_t badLine = 0;  // 1-based number of the first line that is not UTF-8
    Utf8Check badText;        // what is wrong with it
};

// Gives every line of `text` to intake::TakeLine, after checking that it is UTF-8
// without NUL. Stops at the first line that is not. With `dropTaken`, the pages of the
// lines taken go back to the system as intake goes (the roster holds copies): `text`
// must then be a Text's, and is not to be read again.
PlayersTaken TakePlayers(std::string_view text, bool dropTaken = false);

}  // namespace vandrel::cli
