#include "cli/app.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats.h"
#include "generate.h"
#include "history.h"
#include "input.h"
#include "line_splitter.h"
#include "messages.h"
#include "options.h"
#include "output.h"
#include "output_file.h"
#include "platform.h"
#include "standings.h"
#include "utf8.h"

#ifndef VANDREL_VERSION
#define VANDREL_VERSION "0.0.0.0"
#endif

namespace vandrel::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage: vandrel-cli [--seed N] [--format text|csv|json] [--crlf] [-o FILE]\n"
    "                   [--avoid FILE]... [--allow-repeats] [--allow-need-host]\n"
    "                   [--pair-by random|score] [--points W,D,L,F] [FILE]\n"
    "       vandrel-cli --standings --avoid FILE... [--points W,D,L,F]\n"
    "                   [--format text|csv|json] [--crlf] [-o FILE] [FILE]\n"
    "Pairs the players of a two-player tourney, read one per line from FILE, or\n"
    "from standard input when FILE is absent or '-'. The text is UTF-8. A '*' at the\n"
    "end of a name marks a player who cannot host.\n"
    "\n"
    "Options:\n"
    "  --seed N          draw with seed N (0 to 4294967295) instead of the\n"
    "                    milliseconds since the system started\n"
    "  --format F        text (the default: one pairing line per pair), csv\n"
    "                    (RFC 4180: host,guest,needs_host,result, the result left\n"
    "                    empty to fill in) or json\n"
    "  --crlf            end text and json lines with CR LF instead of LF\n"
    "  -o, --output FILE\n"
    "                    write to FILE as the shell's > does, but replace a file\n"
    "                    only once the whole draw is written; /dev/stdout,\n"
    "                    /dev/fd/N are written through that descriptor\n"
    "  --avoid FILE      an earlier round, as this program printed it in any format,\n"
    "                    or a tourney file (repeatable, in the order played: the last\n"
    "                    is the latest round): the round is built so that\n"
    "                    no pair meets again and the free round goes to a player\n"
    "                    with the fewest free rounds. Results (host, guest, draw)\n"
    "                    are read from csv and json; text rounds carry none\n"
    "  --allow-repeats   when no round avoids every earlier pairing and free round,\n"
    "                    take the round with the fewest repeats instead of refusing\n"
    "  --allow-need-host\n"
    "                    when no round avoids them all while keeping the fewest\n"
    "                    pairs that need a host, take the round that repeats\n"
    "                    nothing with the fewest such pairs (before --allow-repeats)\n"
    "  --pair-by HOW     how a later round chooses among the rounds that keep the\n"
    "                    rules: random (the default), or score: the smallest score\n"
    "                    differences within pairs, the free round to the lowest\n"
    "                    ranked; needs a result for every pair of the latest round\n"
    "  --standings       write the standings after the --avoid rounds instead of a\n"
    "                    round: rank, name, points, Buchholz, Sonneborn-Berger,\n"
    "                    wins, games played, free rounds; FILE, when given, is the\n"
    "                    roster, and players of the rounds not on it are withdrawn\n"
    "  --points W,D,L,F  what a win, a draw, a loss and a free round earn, whole or\n"
    "                    half numbers (default: a tourney file's, else 1,0.5,0,1)\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n"
    "\n"
    "The pairs go to standard output (or FILE), the host named first; the seed of the\n"
    "draw goes to standard error as 'seed: N', so that '--seed N' repeats the draw\n"
    "(together with the same --avoid files, for a later round).\n"
    "\n"
    "Exit status: 0 pairs written; 1 input refused (fewer than two lines or "
    "players,\n"
    "duplicate players, text that is not UTF-8 or holds a NUL byte, line ends of CR\n"
    "alone, no round that avoids the earlier pairings, by score a pair of the latest\n"
    "round without a result); 2 usage error, a file that cannot be read or written,\n"
    "a file of 4 GiB or more, -o naming a file that is read, an --avoid file that is\n"
    "not pairings.\n";

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Messages to standard error: nothing can be done when they fail.
void Say(int fd, std::string_view text) { static_cast<void>(WriteAll(fd, text)); }

// What standard output was given (a draw, the help, the version): a failure is said on
// standard error, as every trouble is.
int ReportStandardOutput(int error, const Streams& streams) {
    if (error == 0) {
        return kExitSuccess;
    }
    Say(streams.err, std::string("vandrel-cli: cannot write to standard output: ") +
                         std::strerror(error) + "\n");
    return kExitTrouble;
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '\'').append(text).append(1, '\'');
    return quoted;
}

std::string CannotRead(std::string_view source, int error) {
    return "vandrel-cli: cannot read " + std::string(source) + ": " + std::strerror(error) + "\n";
}

// A message of the tourney layer on standard error: the program's name before its first
// line, no blank at the end of that line, LF after the last. The lines below the first
// are names (the duplicate players), shown as they are, a blank may be part of a name,
// but shortened as every name in a message is: a box wraps a long name, a terminal or a
// log takes all of it.
std::string Rendered(std::string_view message) {
    const std::size_t firstEnd = std::min(message.find('\n'), message.size());
    std::string_view first = message.substr(0, firstEnd);
    while (first.ends_with(' ') || first.ends_with('\t')) {
        first.remove_suffix(1);
    }
    std::string text = "vandrel-cli: ";
    text.append(first);
    for (std::size_t at = firstEnd; at < message.size();) {
        const std::size_t end = std::min(message.find('\n', at + 1), message.size());
        text.append(1, '\n').append(
            tourney::messages::ShownName(message.substr(at + 1, end - at - 1)));
        at = end;
    }
    if (!text.ends_with('\n')) {
        text += '\n';
    }
    return text;
}

void SayRendered(int fd, std::string_view message) {
    if (!message.empty()) {
        Say(fd, Rendered(message));
    }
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

// Reads the whole of `source` (as ReadAll reads it) and closes it when it was opened here.
std::optional<Text> Read(const Source& source, const Streams& streams) {
    TextRead read = ReadAll(source.fd);
    if (source.owned) {
        platform::Close(source.fd);
    }
    if (read.tooLarge) {
        Say(streams.err, "vandrel-cli: cannot read " + source.name + ": " +
                             std::string(tourney::messages::kTextTooLarge) + "\n");
        return std::nullopt;
    }
    if (read.error != 0) {
        Say(streams.err, CannotRead(source.name, read.error));
        return std::nullopt;
    }
    return std::move(read.text);
}

// Whether the file open as `source` is the -o file; says so when it is. Writing the round
// there would take the place of what it is made from: a tourney file's earlier rounds and
// results, or the roster.
bool IsTheOutput(const Source& source, const Options& options, const Streams& streams) {
    if (!options.output.has_value() || *options.output == "-") {
        return false;
    }
    const platform::FileIdentity output = platform::IdentityOfRegularFile(*options.output);
    if (output == platform::FileIdentity{} || platform::IdentityOf(source.fd) != output) {
        return false;
    }
    Say(streams.err, "vandrel-cli: -o names a file that is read too (" + Quoted(*options.output) +
                         " and " + source.name + "): writing it would lose what it holds\n");
    return true;
}

// Opens `file` as Open does, unless it is the -o file.
std::optional<Source> OpenInput(const std::optional<std::string>& file, const Options& options,
                                const Streams& streams) {
    std::optional<Source> source = Open(file, streams.in, streams);
    if (source && IsTheOutput(*source, options, streams)) {
        if (source->owned) {
            platform::Close(source->fd);
        }
        source.reset();
    }
    return source;
}

// Whether the file open as `source` was given before; says so when it was. A round read
// twice would count twice: its pairs are avoided anyway, but its free round and hosting
// would weigh double.
bool GivenBefore(const Source& source,
                 std::vector<std::pair<platform::FileIdentity, std::string>>& given,
                 const Streams& streams) {
    const platform::FileIdentity identity = platform::IdentityOf(source.fd);
    if (identity == platform::FileIdentity{}) {
        return false;
    }
    for (const auto& [other, name] : given) {
        if (other == identity) {
            Say(streams.err, "vandrel-cli: --avoid names the same file twice (" + name + " and " +
                                 source.name + "): each earlier round counts once\n");
            return true;
        }
    }
    given.emplace_back(identity, source.name);
    return false;
}

// Reads every --avoid file, as ReadEarlierFile takes them; false when one cannot be read,
// holds no pairs, repeats a round, or was given before.
bool ReadEarlierRounds(const Options& options, const Streams& streams, tourney::History& history) {
    std::vector<std::pair<platform::FileIdentity, std::string>> given;
    for (const std::string& file : options.avoid) {
        const std::optional<Source> source = OpenInput(file, options, streams);
        if (source && GivenBefore(*source, given, streams)) {
            if (source->owned) {
                platform::Close(source->fd);
            }
            return false;
        }
        const std::optional<Text> text = source ? Read(*source, streams) : std::nullopt;
        if (!text) {
            return false;
        }
        if (const std::string error = tourney::ReadEarlierFile(text->View(), history, source->name);
            !error.empty()) {
            Say(streams.err, "vandrel-cli: " + source->name +
                                 " does not hold earlier pairings: " + error + "\n");
            return false;
        }
    }
    return true;
}

// Where the byte at `offset` of a roster's `text` is, for a message: "line 2 of 'r.txt'"
// (lines as the roster's lines are cut) and the byte in that line, from 1.
struct RosterPlace {
    std::string line;
    std::size_t byte = 0;
};

RosterPlace PlaceIn(std::string_view text, std::size_t offset, const std::string& source) {
    const std::string_view before = text.substr(0, offset);
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos
                                      ? (before.starts_with(kBom) ? kBom.size() : 0)
                                      : before.rfind('\n') + 1;
    const std::size_t line =
        static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    return {"line " + std::to_string(line) + " of " + source, offset - lineStart + 1};
}

// The players must be strict UTF-8 without NUL bytes: says which line is not, and where.
bool CheckPlayersText(std::string_view text, const std::string& source, const Streams& streams) {
    const tourney::Utf8Check check = tourney::CheckUtf8(text);
    if (!check.Ok()) {
        const RosterPlace place = PlaceIn(text, check.offset, source);
        const std::string at = " at byte " + std::to_string(place.byte) + "\n";
        if (check.fault == tourney::Utf8Fault::kNul) {
            Say(streams.err, "vandrel-cli: " + place.line + " holds a NUL byte" + at);
        } else {
            Say(streams.err, "vandrel-cli: " + place.line + " is not valid UTF-8: " +
                                 std::string(tourney::DescribeUtf8Fault(check.fault)) + at);
        }
        return false;
    }
    return true;
}

// Why a roster of fewer than two names is refused, when a CR alone is what made it one
// line: a file saved with line ends of CR alone. "" when no CR ends no line.
std::string CrAloneCause(std::string_view text, const std::string& source) {
    const std::size_t cr = tourney::FindLoneCr(text);
    if (cr == std::string_view::npos) {
        return {};
    }
    const RosterPlace place = PlaceIn(text, cr, source);
    return place.line + " at byte " + std::to_string(place.byte) + ": " +
           std::string(tourney::messages::kLoneCr);
}

// Writes what `write` writes to standard output, or to options.output as output_file.h
// says.
int Write(const Options& options, const std::function<void(tourney::ByteSink&)>& write,
          const Streams& streams) {
    const auto writeDraw = [&](int fd) {
        BufferedWriter out(fd);
        write(out);
        return out.Flush();
    };
    if (!options.output.has_value() || *options.output == "-") {
        return ReportStandardOutput(writeDraw(streams.out), streams);
    }
    if (const int error = WriteOutputFile(*options.output, writeDraw); error != 0) {
        Say(streams.err, "vandrel-cli: cannot write " + Quoted(*options.output) + ": " +
                             std::strerror(error) + "\n");
        return kExitTrouble;
    }
    return kExitSuccess;
}

// Whether an --avoid file and the players would both read standard input; says so.
bool BothReadStandardInput(const Options& options, const Streams& streams) {
    const bool playersFromInput = !options.file.has_value() || *options.file == "-";
    if (std::count(options.avoid.begin(), options.avoid.end(), "-") > 1) {
        Say(streams.err, std::string("vandrel-cli: --avoid - is given twice: standard input ") +
                             "holds one text\nTry 'vandrel-cli --help' for more information.\n");
        return kExitTrouble;
    }
    for (const std::string& file : options.avoid) {
        if (file == "-" && playersFromInput) {
            Say(streams.err, std::string("vandrel-cli: --avoid - and the players both read ") +
                                 "standard input: name the players' file, or the earlier " +
                                 "round's\nTry 'vandrel-cli --help' for more information.\n");
            return true;
        }
    }
    return false;
}

// The players' text, and where it was read for messages.
struct Players {
    Text text;
    std::string source;
};

// The players' text from FILE or standard input; `exit` says why there is none.
std::optional<Players> ReadPlayers(const Options& options, const Streams& streams, int& exit) {
    const std::optional<Source> source = OpenInput(options.file, options, streams);
    if (source && !source->owned && platform::IsTerminal(source->fd)) {
        Say(streams.err, "vandrel-cli: reading players from the keyboard; end with " +
                             std::string(platform::EndOfInputKeys()) + "\n");
    }
    std::optional<Text> text = source ? Read(*source, streams) : std::nullopt;
    exit = kExitTrouble;
    if (!text) {
        return std::nullopt;
    }
    if (!CheckPlayersText(text->View(), source->name, streams)) {
        exit = kExitRefused;
        return std::nullopt;
    }
    return Players{std::move(*text), source->name};
}

// --points, else the tourney file's, else the usual.
tourney::PointScheme PointsInUse(const Options& options, const tourney::History& history) {
    return options.points.value_or(history.points.value_or(tourney::PointScheme{}));
}

int Standings(const Options& options, const Streams& streams) {
    if (options.file.has_value() && BothReadStandardInput(options, streams)) {
        return kExitTrouble;
    }
    tourney::History history;
    if (!ReadEarlierRounds(options, streams, history)) {
        return kExitTrouble;
    }
    // Without FILE there is no roster: the standings read no players from the keyboard.
    std::optional<std::vector<std::string>> roster;
    if (options.file.has_value()) {
        int exit = kExitSuccess;
        const std::optional<Players> players = ReadPlayers(options, streams, exit);
        if (!players) {
            return exit;
        }
        roster = tourney::RosterEntries(players->text.View());
    }
    const tourney::Standings standings = tourney::ComputeStandings(
        history, roster ? std::optional<std::span<const std::string>>(*roster) : std::nullopt,
        PointsInUse(options, history));
    for (const std::string& notice : tourney::StandingsNotices(history, standings)) {
        SayRendered(streams.err, notice);
    }
    const Format format = options.format.value_or(Format::kText);
    return Write(
        options,
        [&](tourney::ByteSink& out) {
            tourney::WriteStandings(format, standings, options.crlf ? "\r\n" : "\n", out);
        },
        streams);
}

int Pairings(const Options& options, const Streams& streams) {
    if (BothReadStandardInput(options, streams)) {
        return kExitTrouble;
    }
    tourney::History history;
    if (!ReadEarlierRounds(options, streams, history)) {
        return kExitTrouble;
    }
    if (const std::string order = tourney::RoundsOutOfOrder(history); !order.empty()) {
        SayRendered(streams.err, "warning: " + order);
    }
    int exit = kExitSuccess;
    std::optional<Players> players = ReadPlayers(options, streams, exit);
    if (!players) {
        return exit;
    }
    const auto readSeed = [&] {
        return options.seed.has_value() ? *options.seed : platform::MillisecondsSinceBoot();
    };
    // Found before Generate, which gives the text's pages back as it takes the names.
    const std::string crAlone = CrAloneCause(players->text.View(), players->source);
    const tourney::Generated generated = tourney::Generate(
        DroppingLines(players->text.View()), readSeed,
        {&history, options.allowRepeats, options.allowNeedHost,
         options.pairBy.value_or(tourney::PairBy::kRandom), PointsInUse(options, history)});
    players.reset();  // intake holds copies of the names
    if (generated.refusal == tourney::Refusal::kTooFewNames && !crAlone.empty()) {
        SayRendered(streams.err, crAlone);
        return kExitRefused;
    }
    SayRendered(streams.err, generated.warning.empty() ? "" : "warning: " + generated.warning);
    for (std::size_t at = 0; at < generated.notice.size();) {
        const std::size_t end = std::min(generated.notice.find('\n', at), generated.notice.size());
        SayRendered(streams.err, std::string_view(generated.notice).substr(at, end - at));
        at = end + 1;
    }
    if (generated.refusal != tourney::Refusal::kNone) {
        SayRendered(streams.err, generated.message.text);
        // Memory that runs out is trouble of the machine's, not a roster to mend.
        return generated.refusal == tourney::Refusal::kOutOfMemory ? kExitTrouble : kExitRefused;
    }
    Say(streams.err, "seed: " + std::to_string(generated.pairings.Seed()) + "\n");
    const Format format = options.format.value_or(Format::kText);
    return Write(
        options,
        [&](tourney::ByteSink& out) {
            tourney::WriteRound(format, generated.pairings, options.crlf ? "\r\n" : "\n", out);
        },
        streams);
}

}  // namespace

int Run(std::span<const std::string_view> arguments, const Streams& streams) {
    // Generate answers for the roster and the draw. This net is for what the program does
    // around it: it reads each file whole, and parses the earlier rounds and the standings,
    // before Generate or without it, and memory can run out there too.
    try {
        const ParsedArguments parsed = ParseArguments(arguments);
        switch (parsed.action) {
            case ParsedArguments::Action::kHelp:
                return ReportStandardOutput(WriteAll(streams.out, kUsage), streams);
            case ParsedArguments::Action::kVersion:
                return ReportStandardOutput(
                    WriteAll(streams.out, "vandrel-cli " VANDREL_VERSION "\n"), streams);
            case ParsedArguments::Action::kUsageError:
                Say(streams.err, "vandrel-cli: " + parsed.error +
                                     "\nTry 'vandrel-cli --help' for more information.\n");
                return kExitTrouble;
            case ParsedArguments::Action::kRun:
                break;
        }
        return parsed.options.standings ? Standings(parsed.options, streams)
                                        : Pairings(parsed.options, streams);
    } catch (const std::bad_alloc&) {
        Say(streams.err, "vandrel-cli: out of memory\n");
        return kExitTrouble;
    }
}

}  // namespace vandrel::cli
