#include "input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "messages.h"
#include "platform.h"
#include "utf8.h"

namespace vandrel::cli {
namespace {

using tourney::messages::kMostTextBytes;

constexpr std::size_t kFirstSize = std::size_t{64} * 1024;
// The longest UTF-8 sequence: a fault "truncated" with fewer bytes after its start may be
// a sequence whose end has not been read yet.
constexpr std::size_t kLongestSequence = 4;
// How much taken text is let go at once: at most this much of it stays resident beside
// the roster's copy.
constexpr std::size_t kDropStep = std::size_t{256} << 10;

// The UTF-8 check of a stream as it comes: each call checks only what came since the last.
class StreamCheck {
public:
    // Whether `text`, the stream so far, is sound: false once a fault shows.
    bool Sound(std::string_view text) {
        const tourney::Utf8Check check = tourney::CheckUtf8(text.substr(checked_));
        if (check.Ok()) {
            checked_ = text.size();
            return true;
        }
        const std::size_t at = checked_ + check.offset;
        if (check.fault == tourney::Utf8Fault::kTruncated && text.size() - at < kLongestSequence) {
            checked_ = at;
            return true;
        }
        return false;
    }

private:
    std::size_t checked_ = 0;  // the bytes before it are sound
};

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
    if (fileSize > 0 && static_cast<unsigned long long>(fileSize) > kMostTextBytes) {
        read.tooLarge = true;
        return read;
    }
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
    StreamCheck check;
    for (;;) {
        if (text.size == capacity) {
            // One byte beyond the limit, to tell a text of the limit's size from a larger one.
            capacity = std::min(capacity * 2, kMostTextBytes + 1);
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
        if (text.size > kMostTextBytes) {
            return TextRead{{}, 0, true};
        }
        if (!check.Sound({bytes.get(), text.size})) {
            text.bytes = {bytes.release(), TextRelease{}};
            return read;
        }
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
