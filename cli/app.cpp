#include "app.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "draw.h"
#include "earlier.h"
#include "input.h"
#include "intake.h"
#include "options.h"
#include "output.h"
#include "platform.h"

#ifndef VANDREL_VERSION
#define VANDREL_VERSION "0.0.0.0"
#endif

namespace vandrel::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage: vandrel-cli [--seed N] [--format text|csv|json] [--crlf] [-o FILE]\n"
    "                   [--avoid FILE]... [FILE]\n"
    "Pairs the players of a two-player tourney, read one per line from FILE, or\n"
    "from standard input when FILE is absent or '-'. The text is UTF-8. A '*' at the\n"
    "end of a name marks a player who cannot host.\n"
    "\n"
    "Options:\n"
    "  --seed N          draw with seed N (0 to 4294967295) instead of the\n"
    "                    milliseconds since the system started\n"
    "  --format F        text (the default: one pairing line per pair), csv (RFC 4180:\n"
    "                    host,guest,needs_host) or json\n"
    "  --crlf            end text and json lines with CR LF instead of LF\n"
    "  -o, --output FILE write to FILE, replacing it only once the whole draw is\n"
    "                    written\n"
    "  --avoid FILE      earlier pairings, as this program printed them in any format\n"
    "                    (repeatable): draw again with the next seed, up to 1000\n"
    "                    draws, while a pair meets again or a player who had a free\n"
    "                    round gets another that someone else could have\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n"
    "\n"
    "The pairs go to standard output (or FILE), the host named first; the seed of the\n"
    "draw goes to standard error as 'seed: N', so that '--seed N' repeats the draw.\n"
    "\n"
    "Exit status: 0 pairs written; 1 input refused (fewer than two lines or players,\n"
    "duplicate players, text that is not UTF-8 or holds a NUL byte, no draw that\n"
    "avoids the earlier pairings); 2 usage error, a file that cannot be read or\n"
    "written, an --avoid file that is not pairings.\n";

constexpr std::string_view kTooFew =
    "It looks like you forgot to enter at least two names! Please try again.\n";

// Draws with seeds N, N + 1, ... until one avoids the earlier pairings.
constexpr std::uint32_t kAvoidDraws = 1000;

// Messages to standard error: nothing can be done when they fail.
void Say(int fd, std::string_view text) { static_cast<void>(WriteAll(fd, text)); }

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '\'').append(text).append(1, '\'');
    return quoted;
}

std::string CannotRead(std::string_view source, int error) {
    return "vandrel-cli: cannot read " + std::string(source) + ": " + std::strerror(error) + "\n";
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

// A file named on the command line, or `fallback` for "-" or none.
struct Source {
    int fd = -1;
    std::string name;  // for messages
    bool owned = false;
};

std::optional<Source> Open(const std::optional<std::string>& file, int fallback,
                           const Streams& streams) {
    if (!file.has_value() || *file == "-") {
        return Source{fallback, "standard input", false};
    }
    const int fd = platform::OpenForReading(*file);
    if (fd < 0) {
        Say(streams.err, CannotRead(Quoted(*file), errno));
        return std::nullopt;
    }
    return Source{fd, Quoted(*file), true};
}

// Reads the whole of `source` and closes it when it was opened here.
std::optional<Text> Read(const Source& source, const Streams& streams) {
    TextRead read = ReadAll(source.fd);
    if (source.owned) {
        platform::Close(source.fd);
    }
    if (read.error != 0) {
        Say(streams.err, CannotRead(source.name, read.error));
        return std::nullopt;
    }
    return std::move(read.text);
}

// Reads every --avoid file; false when one cannot be read or is not pairings.
bool ReadEarlierRounds(const Options& options, const Streams& streams, EarlierRounds& earlier) {
    for (const std::string& file : options.avoid) {
        const std::optional<Source> source = Open(file, streams.in, streams);
        const std::optional<Text> text = source ? Read(*source, streams) : std::nullopt;
        if (!text) {
            return false;
        }
        if (const std::string error = earlier.Read(text->View()); !error.empty()) {
            Say(streams.err, "vandrel-cli: " + source->name +
                                 " does not hold earlier pairings: " + error + "\n");
            return false;
        }
    }
    return true;
}

// Roster intake from the text; on a refusal says why and returns false.
bool TakeRoster(std::string_view text, const std::string& source, const Streams& streams) {
    intake::Clear();
    draw::Clear();
    const PlayersTaken taken = TakePlayers(text, /*dropTaken=*/true);
    if (!taken.badText.Ok()) {
        const std::string where =
            "vandrel-cli: line " + std::to_string(taken.badLine) + " of " + source;
        const std::string at = " at byte " + std::to_string(taken.badText.offset + 1) + "\n";
        if (taken.badText.fault == Utf8Fault::kNul) {
            Say(streams.err, where + " holds a NUL byte" + at);
        } else {
            Say(streams.err, where + " is not valid UTF-8: " +
                                 std::string(DescribeUtf8Fault(taken.badText.fault)) + at);
        }
        return false;
    }
    if (taken.lines < 2) {
        Say(streams.err, kTooFew);
        return false;
    }
    if (!intake::DuplicateList().Empty()) {
        Say(streams.err, DuplicateReportText());
        return false;
    }
    if (intake::Roster().Size() < 2) {
        Say(streams.err, kTooFew);
        return false;
    }
    return true;
}

struct Drawn {
    std::uint32_t firstSeed = 0;
    std::uint32_t seed = 0;  // of the draw kept, or the last one tried
    bool avoided = true;     // whether that draw avoids the earlier rounds
};

// Draws; with earlier rounds, draws again with the next seed while the draw repeats them,
// up to kAvoidDraws draws in all.
Drawn Draw(const Options& options, const EarlierRounds& earlier) {
    Drawn drawn;
    std::uint32_t& seed = drawn.seed;
    const auto readSeed = [&] {
        seed = options.seed.has_value() ? *options.seed : platform::MillisecondsSinceBoot();
        drawn.firstSeed = seed;
        return seed;
    };
    if (earlier.Empty()) {
        draw::DrawAndPair(readSeed);
        return drawn;
    }
    // The draw rewrites the roster as its order: each further draw takes the lines again.
    const NameList entries = intake::Roster();
    draw::DrawAndPair(readSeed);
    for (std::uint32_t attempt = 1; earlier.Repeated(); ++attempt) {
        if (attempt == kAvoidDraws) {
            drawn.avoided = false;
            return drawn;
        }
        draw::Clear();  // first, so that the pairing lines of the draw refused are never made
        intake::Clear();
        for (std::size_t i = 0; i < entries.Size(); ++i) {
            intake::TakeLine(entries[i]);
        }
        draw::DrawAndPair([&] { return ++seed; });  // modulo 2^32
    }
    return drawn;
}

// Writes the draw to standard output, or to options.output through a new file beside it
// that takes its place once complete.
int Write(const Options& options, std::uint32_t seed, const Streams& streams) {
    const Format format = options.format.value_or(Format::kText);
    if (!options.output.has_value() || *options.output == "-") {
        BufferedWriter out(streams.out);
        WriteDraw(format, seed, options.crlf, out);
        if (const int error = out.Flush(); error != 0) {
            Say(streams.err, std::string("vandrel-cli: cannot write to standard output: ") +
                                 std::strerror(error) + "\n");
            return kExitTrouble;
        }
        return kExitSuccess;
    }
    const std::string& target = *options.output;
    const auto failed = [&](int error) {
        Say(streams.err,
            "vandrel-cli: cannot write " + Quoted(target) + ": " + std::strerror(error) + "\n");
        return kExitTrouble;
    };
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = target + ".vandrel-" + std::to_string(platform::ProcessId()) + "-" +
                    std::to_string(attempt) + ".tmp";
        fd = platform::CreateNew(temporary);
        if (fd < 0 && errno != EEXIST) {
            return failed(errno);
        }
    }
    if (fd < 0) {
        return failed(EEXIST);
    }
    BufferedWriter out(fd);
    WriteDraw(format, seed, options.crlf, out);
    int error = out.Flush();
    platform::Close(fd);
    if (error == 0) {
        error = platform::Replace(temporary, target);
    }
    if (error != 0) {
        platform::Remove(temporary);
        return failed(error);
    }
    return kExitSuccess;
}

int Pairings(const Options& options, const Streams& streams) {
    EarlierRounds earlier;
    if (!ReadEarlierRounds(options, streams, earlier)) {
        return kExitTrouble;
    }
    const std::optional<Source> source = Open(options.file, streams.in, streams);
    std::optional<Text> text = source ? Read(*source, streams) : std::nullopt;
    if (!text) {
        return kExitTrouble;
    }
    const bool taken = TakeRoster(text->View(), source->name, streams);
    text.reset();  // intake holds copies of the names
    if (!taken) {
        return kExitRefused;
    }
    earlier.KeepRosterPlayers();
    const Drawn drawn = Draw(options, earlier);
    if (!drawn.avoided) {
        Say(streams.err, "vandrel-cli: none of " + std::to_string(kAvoidDraws) + " draws (seeds " +
                             std::to_string(drawn.firstSeed) + " to " + std::to_string(drawn.seed) +
                             ") avoids the earlier pairings: no pairings written\n");
        return kExitRefused;
    }
    Say(streams.err, "seed: " + std::to_string(drawn.seed) + "\n");
    return Write(options, drawn.seed, streams);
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
