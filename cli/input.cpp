#include "input.h"

#include <cerrno>
#include <cstring>

#include "intake.h"
#include "line_splitter.h"
#include "platform.h"

namespace vandrel::cli {
namespace {

constexpr std::size_t kFirstSize = std::size_t{64} * 1024;
// How much taken text is let go at once: a huge page.
constexpr std::size_t kDropStep = std::size_t{2} << 20;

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

PlayersTaken TakePlayers(std::string_view text, bool dropTaken) {
    // Room for every entry at once, rather than the roster and its duplicate index growing
    // step by step, each step a copy into new memory.
    std::size_t entries = 0;
    std::size_t bytes = 0;
    SplitLines(text, [&](std::string_view line) {
        if (!line.empty() && line != "*") {
            ++entries;
            bytes += line.size();
        }
        return true;
    });
    intake::Reserve(entries, bytes);

    // The duplicate index is far larger than the caches for a long roster: its slot for
    // the line some way ahead starts loading while this line is taken.
    constexpr std::size_t kAhead = 16;
    LineCursor ahead(text);
    std::string_view next;
    for (std::size_t i = 0; i < kAhead && ahead.Next(next); ++i) {
    }

    PlayersTaken taken;
    LineCursor cursor(text);
    std::string_view line;
    const char* kept = text.data();  // the text before it has been dropped
    while (cursor.Next(line)) {
        if (dropTaken && static_cast<std::size_t>(line.data() - kept) >= kDropStep) {
            platform::DropPages(kept, static_cast<std::size_t>(line.data() - kept));
            kept = line.data();
        }
        if (ahead.Next(next)) {
            intake::Prefetch(next);
        }
        const Utf8Check check = CheckUtf8(line);
        if (!check.Ok()) {
            taken.badLine = cursor.Lines();
            taken.badText = check;
            return taken;
        }
        intake::TakeLine(line);
    }
    taken.lines = cursor.Lines();
    return taken;
}

}  // namespace vandrel::cli
