#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

// The command line's input: the whole text of a file or a stream, read at once.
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

}  // namespace vandrel::cli
