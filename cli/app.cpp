#include "app.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "draw.h"
#include "intake.h"
#include "line_splitter.h"
#include "options.h"
#include "utf8.h"

#ifndef VANDREL_VERSION
#define VANDREL_VERSION "0.0.0.0"
#endif

namespace vandrel::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage: vandrel-cli [--seed N] [--crlf] [FILE]\n"
    "Pairs the players of a two-player tourney, read one per line from FILE, or\n"
    "from standard input when FILE is absent or '-'. The text is UTF-8. A '*' at the\n"
    "end of a name marks a player who cannot host.\n"
    "\n"
    "Options:\n"
    "  --seed N   draw with seed N (0 to 4294967295) instead of the milliseconds\n"
    "             since the system started\n"
    "  --crlf     end each output line with CR LF instead of LF\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The pairs go to standard output, one per line, the host named first; the seed\n"
    "used goes to standard error as 'seed: N', so that '--seed N' repeats the draw.\n"
    "\n"
    "Exit status: 0 pairs written; 1 input refused (fewer than two lines, duplicate\n"
    "players, text that is not UTF-8 or holds a NUL byte); 2 usage error, FILE or\n"
    "output that cannot be read or written.\n";

constexpr std::string_view kTooFewLines =
    "It looks like you forgot to enter at least two names! Please try again.\n";

constexpr std::size_t kReadSize = std::size_t{256} * 1024;
constexpr std::size_t kWriteSize = std::size_t{64} * 1024;

// Writes all of `text`; returns 0 or the errno of the failure.
int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Messages to standard error: nothing can be done when they fail.
void Say(int fd, std::string_view text) { static_cast<void>(WriteAll(fd, text)); }

// Output through a buffer; remembers the first failure and writes nothing after it.
class BufferedWriter {
public:
    explicit BufferedWriter(int fd) : fd_(fd) { buffer_.reserve(kWriteSize); }

    void Write(std::string_view text) {
        if (error_ != 0) {
            return;
        }
        if (buffer_.size() + text.size() > kWriteSize) {
            Flush();
            if (text.size() >= kWriteSize) {
                error_ = WriteAll(fd_, text);
                return;
            }
        }
        buffer_.append(text);
    }

    // Returns 0 or the errno of the first failure.
    int Flush() {
        if (error_ == 0 && !buffer_.empty()) {
            error_ = WriteAll(fd_, buffer_);
        }
        buffer_.clear();
        return error_;
    }

private:
    int fd_;
    int error_ = 0;
    std::string buffer_;
};

// The milliseconds since the system started, including any time asleep, taken as 32
// bits: the Windows program's GetTickCount.
std::uint32_t MillisecondsSinceBoot() {
    timespec now{};
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        ::clock_gettime(CLOCK_MONOTONIC, &now);
    }
    const auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000U +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1000000U;
    return static_cast<std::uint32_t>(milliseconds);
}

struct Intake {
    int readError = 0;        // errno of a failed read
    std::size_t lines = 0;    // lines of the text, when it was read to the end
    std::size_t badLine = 0;  // 1-based number of the first line that is not UTF-8
    Utf8Check badText;        // what is wrong with it
};

// Lines wait in a short queue between being read and being taken, so that the duplicate
// index can start loading the memory each one needs (intake::Prefetch) a few lines
// ahead: with a million names the index is far larger than the caches. A long line skips
// the queue: it is taken at once, and the splitter's copy of its bytes is given back
// before intake makes its entry, so that a line of many megabytes is held only as often
// as the conversions need it.
class LineQueue {
public:
    explicit LineQueue(LineSplitter& splitter) : splitter_(splitter) {}

    // Queues the line that the splitter hands out; takes the oldest one first when the
    // queue is full. Returns false when a line was not acceptable text.
    bool Push(std::string_view line) {
        const std::size_t number = splitter_.Lines();
        if (line.size() > kLongLine) {
            return Drain() && TakeLong(line, number);
        }
        Line& slot = lines_[next_ % kDepth];
        if (next_ >= kDepth && !Take(slot)) {
            return false;
        }
        slot.bytes.assign(line);
        slot.number = number;
        ++next_;
        // For text that is valid UTF-8 the entry that intake will make is these bytes.
        intake::Prefetch(line);
        return true;
    }

    // Takes every queued line, in order.
    bool Drain() {
        for (std::size_t i = next_ > kDepth ? next_ - kDepth : 0; i < next_; ++i) {
            if (!Take(lines_[i % kDepth])) {
                return false;
            }
        }
        next_ = 0;
        return true;
    }

    [[nodiscard]] std::size_t BadLine() const { return badLine_; }
    [[nodiscard]] const Utf8Check& BadText() const { return badText_; }

private:
    static constexpr std::size_t kDepth = 16;
    static constexpr std::size_t kLongLine = std::size_t{1} << 16;

    struct Line {
        std::string bytes;
        std::size_t number = 0;
    };

    bool Decode(std::string_view bytes, std::size_t number) {
        const Utf8Check check = DecodeUtf8(bytes, wide_);
        if (!check.Ok()) {
            badLine_ = number;
            badText_ = check;
        }
        return check.Ok();
    }

    bool Take(const Line& line) {
        if (!Decode(line.bytes, line.number)) {
            return false;
        }
        intake::TakeLine(line.bytes);
        return true;
    }

    bool TakeLong(std::string_view line, std::size_t number) {
        if (!Decode(line, number)) {
            return false;
        }
        std::u16string().swap(wide_);
        intake::TakeLine(line);
        splitter_.ReleaseLine();
        return true;
    }

    LineSplitter& splitter_;
    Line lines_[kDepth];
    std::size_t next_ = 0;
    std::u16string wide_;
    std::size_t badLine_ = 0;
    Utf8Check badText_;
};

// For a regular file: reads it once ahead, without moving its offset, to learn how many
// entries and bytes intake will get, and lets intake make room for them at once. Any
// failure only leaves the hint out; the real read reports it.
void ReserveForFile(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        return;
    }
    off_t offset = ::lseek(fd, 0, SEEK_CUR);
    if (offset < 0) {
        return;
    }
    std::size_t entries = 0;
    std::size_t bytes = 0;
    LineSplitter splitter;
    const auto count = [&](std::string_view line) {
        if (!line.empty() && line != "*") {
            ++entries;
            bytes += line.size();
        }
        return true;
    };
    std::vector<char> buffer(kReadSize);
    for (;;) {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return;
        }
        if (got == 0) {
            break;
        }
        offset += got;
        splitter.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)), count);
    }
    splitter.Finish(count);
    intake::Reserve(entries, bytes);
}

// Reads the whole text from `fd` and gives every line to roster intake, after checking
// that it is UTF-8 without NUL. Stops at the first line that is not.
Intake ReadPlayers(int fd) {
    Intake result;
    LineSplitter splitter;
    LineQueue queue(splitter);
    const auto takeLine = [&](std::string_view line) { return queue.Push(line); };
    const auto failed = [&] {
        result.badLine = queue.BadLine();
        result.badText = queue.BadText();
        return result;
    };
    std::vector<char> buffer(kReadSize);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.readError = errno;
            return result;
        }
        if (got == 0) {
            break;
        }
        if (!splitter.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)),
                           takeLine)) {
            return failed();
        }
    }
    if (!splitter.Finish(takeLine) || !queue.Drain()) {
        return failed();
    }
    result.lines = splitter.Lines();
    return result;
}

// The duplicate report with LF in place of each CR LF.
std::string DuplicateReportText() {
    std::string report = intake::DuplicateReport();
    std::size_t put = 0;
    for (std::size_t i = 0; i < report.size(); ++i) {
        if (!(report[i] == '\r' && i + 1 < report.size() && report[i + 1] == '\n')) {
            report[put++] = report[i];
        }
    }
    report.resize(put);
    return report;
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '\'').append(text).append(1, '\'');
    return quoted;
}

int Pairings(const Options& options, const Streams& streams) {
    std::string source = "standard input";
    int fd = streams.in;
    if (options.file.has_value() && *options.file != "-") {
        source = Quoted(*options.file);
        fd = ::open(options.file->c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            Say(streams.err,
                "vandrel-cli: cannot read " + source + ": " + std::strerror(errno) + "\n");
            return kExitTrouble;
        }
    }

    intake::Clear();
    draw::Clear();
    ReserveForFile(fd);
    const Intake read = ReadPlayers(fd);
    if (fd != streams.in) {
        ::close(fd);
    }
    if (read.readError != 0) {
        Say(streams.err,
            "vandrel-cli: cannot read " + source + ": " + std::strerror(read.readError) + "\n");
        return kExitTrouble;
    }
    if (!read.badText.Ok()) {
        const std::string where =
            "vandrel-cli: line " + std::to_string(read.badLine) + " of " + source;
        const std::string at = " at byte " + std::to_string(read.badText.offset + 1) + "\n";
        if (read.badText.fault == Utf8Fault::kNul) {
            Say(streams.err, where + " holds a NUL byte" + at);
        } else {
            Say(streams.err, where + " is not valid UTF-8: " +
                                 std::string(DescribeUtf8Fault(read.badText.fault)) + at);
        }
        return kExitRefused;
    }
    if (read.lines < 2) {
        Say(streams.err, kTooFewLines);
        return kExitRefused;
    }
    if (!intake::DuplicateList().Empty()) {
        Say(streams.err, DuplicateReportText());
        return kExitRefused;
    }

    std::uint32_t seed = 0;
    draw::DrawAndPair([&] {
        seed = options.seed.has_value() ? *options.seed : MillisecondsSinceBoot();
        return seed;
    });
    Say(streams.err, "seed: " + std::to_string(seed) + "\n");

    const std::string_view lineBreak = options.crlf ? "\r\n" : "\n";
    const NameList& lines = draw::PairingLines();
    BufferedWriter out(streams.out);
    for (std::size_t i = 0; i < lines.Size(); ++i) {
        out.Write(lines[i]);
        out.Write(lineBreak);
    }
    if (const int error = out.Flush(); error != 0) {
        Say(streams.err, std::string("vandrel-cli: cannot write to standard output: ") +
                             std::strerror(error) + "\n");
        return kExitTrouble;
    }
    return kExitSuccess;
}

}  // namespace

int Run(std::span<const std::string_view> arguments, const Streams& streams) {
    try {
        const ParsedArguments parsed = ParseArguments(arguments);
        switch (parsed.action) {
            case ParsedArguments::Action::kHelp:
                return WriteAll(streams.out, kUsage) == 0 ? kExitSuccess : kExitTrouble;
            case ParsedArguments::Action::kVersion:
                return WriteAll(streams.out, "vandrel-cli " VANDREL_VERSION "\n") == 0
                           ? kExitSuccess
                           : kExitTrouble;
            case ParsedArguments::Action::kUsageError:
                Say(streams.err, "vandrel-cli: " + parsed.error +
                                     "\nTry 'vandrel-cli --help' for more information.\n");
                return kExitTrouble;
            case ParsedArguments::Action::kRun:
                break;
        }
        return Pairings(parsed.options, streams);
    } catch (const std::length_error&) {
        Say(streams.err,
            "vandrel-cli: the input is too large: a list of names would exceed 4 GiB\n");
        return kExitRefused;
    } catch (const std::bad_alloc&) {
        Say(streams.err, "vandrel-cli: out of memory\n");
        return kExitTrouble;
    }
}

}  // namespace vandrel::cli
