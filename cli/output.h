#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats.h"

// The command line's output: bytes to a file descriptor, through a buffer.
namespace vandrel::cli {

// Writes all of `text` to `fd`; returns 0 or the errno of the failure.
int WriteAll(int fd, std::string_view text);

// Output through a buffer; remembers the first failure and writes nothing after it.
class BufferedWriter final : public tourney::ByteSink {
public:
    explicit BufferedWriter(int fd);

    void Write(std::string_view text) override;
    // Returns 0 or the errno of the first failure.
    int Flush();

private:
    int fd_;
    int error_ = 0;
    std::string buffer_;
};

}  // namespace vandrel::cli
