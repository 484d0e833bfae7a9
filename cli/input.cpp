#include "input.h"

#include <cerrno>
#include <cstring>

#include "platform.h"

namespace vandrel::cli {
namespace {

constexpr std::size_t kFirstSize = std::size_t{64} * 1024;

}  // namespace

TextRead ReadAll(int fd) {
    TextRead read;
    Text& text = read.text;
    const long long fileSize = platform::RegularFileSize(fd);
    // One byte beyond a regular file's size, so that its end shows without a copy.
    std::size_t capacity = fileSize >= 0 ? static_cast<std::size_t>(fileSize) + 1 : kFirstSize;
    text.bytes.reset(new char[capacity]);
    for (;;) {
        if (text.size == capacity) {
            capacity *= 2;
            std::unique_ptr<char[]> grown(new char[capacity]);
            std::memcpy(grown.get(), text.bytes.get(), text.size);
            text.bytes = std::move(grown);
        }
        const long long got =
            platform::ReadSome(fd, text.bytes.get() + text.size, capacity - text.size);
        if (got < 0) {
            read.error = errno;
            read.text = {};
            return read;
        }
        if (got == 0) {
            return read;
        }
        text.size += static_cast<std::size_t>(got);
    }
}

}  // namespace vandrel::cli
