#include "input.h"

#include <cerrno>
#include <cstring>

#include "platform.h"

namespace vandrel::cli {
namespace {

constexpr std::size_t kFirstSize = std::size_t{64} * 1024;
// How much taken text is let go at once: at most this much of it stays resident beside
// the roster's copy.
constexpr std::size_t kDropStep = std::size_t{256} << 10;

}  // namespace

void TextRelease::operator()(const char* bytes) const {
    if (mappedSize > 0) {
        platform::Unmap(bytes, mappedSize);
    } else {
        delete[] bytes;
    }
}

TextRead ReadAll(int fd) {
    TextRead read;
    Text& text = read.text;
    const long long fileSize = platform::RegularFileSize(fd);
    if (fileSize > 0) {
        // A mapping spares the copy of every byte, and the memory it would take.
        const auto size = static_cast<std::size_t>(fileSize);
        if (const char* mapped = platform::MapForReading(fd, size)) {
            text.bytes = {mapped, TextRelease{size}};
            text.size = size;
            return read;
        }
    }
    // One byte beyond a regular file's size, so that its end shows without a copy.
    std::size_t capacity = fileSize >= 0 ? static_cast<std::size_t>(fileSize) + 1 : kFirstSize;
    std::unique_ptr<char[]> bytes(new char[capacity]);
    for (;;) {
        if (text.size == capacity) {
            capacity *= 2;
            std::unique_ptr<char[]> grown(new char[capacity]);
            std::memcpy(grown.get(), bytes.get(), text.size);
            bytes = std::move(grown);
        }
        const long long got = platform::ReadSome(fd, bytes.get() + text.size, capacity - text.size);
        if (got < 0) {
            read.error = errno;
            read.text = {};
            return read;
        }
        if (got == 0) {
            text.bytes = {bytes.release(), TextRelease{}};
            return read;
        }
        text.size += static_cast<std::size_t>(got);
    }
}

void DroppingLines::ForEach(const std::function<void(std::string_view)>& take) const {
    const char* kept = text_.data();  // the text before it has been dropped
    lines_.ForEach([&](std::string_view line) {
        if (static_cast<std::size_t>(line.data() - kept) >= kDropStep) {
            platform::DropPages(kept, static_cast<std::size_t>(line.data() - kept));
            kept = line.data();
        }
        take(line);
    });
}

}  // namespace vandrel::cli
