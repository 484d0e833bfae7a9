#include "cli/app.h"

#include <algorithm>
#include <cassert>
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
#include "options.h"
#include "output.h"
#include "output_file.h"
#include "platform.h"
#include "playoffs/playoffs.h"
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
    "                    or a tourney file (repeatable): the round is built so that\n"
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
    "duplicate players, text that is not UTF-8 or holds a NUL byte, no round that\n"
    "avoids the earlier pairings, by score a pair of the latest round without a\n"
    "result); 2 usage error, a file that cannot be read or written, an --avoid file\n"
    "that is not pairings.\n";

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
// are names (the duplicate players), shown as they are: a blank may be part of a name.
std::string Rendered(std::string_view message) {
    const std::size_t firstEnd = std::min(message.find('\n'), message.size());
    std::string_view first = message.substr(0, firstEnd);
    while (first.ends_with(' ') || first.ends_with('\t')) {
        first.remove_suffix(1);
    }
    std::string text = "vandrel-cli: ";
    text.append(first).append(message.substr(firstEnd));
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

// Reads every --avoid file; false when one cannot be read, holds no rounds, or was given
// before.
bool ReadEarlierRounds(const Options& options, const Streams& streams, tourney::History& history) {
    std::vector<std::pair<platform::FileIdentity, std::string>> given;
    for (const std::string& file : options.avoid) {
        const std::optional<Source> source = Open(file, streams.in, streams);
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
        if (const std::string error = tourney::ReadRounds(text->View(), history, source->name);
            !error.empty()) {
            Say(streams.err, "vandrel-cli: " + source->name +
                                 " does not hold earlier pairings: " + error + "\n");
            return false;
        }
    }
    return true;
}

// The players must be strict UTF-8 without NUL bytes: says which line is not, and where.
bool CheckPlayersText(std::string_view text, const std::string& source, const Streams& streams) {
    const tourney::Utf8Check check = tourney::CheckUtf8(text);
    if (check.Ok()) {
        return true;
    }
    const std::string_view before = text.substr(0, check.offset);
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos
                                      ? (before.starts_with(kBom) ? kBom.size() : 0)
                                      : before.rfind('\n') + 1;
    const std::size_t line =
        static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::string where = "vandrel-cli: line " + std::to_string(line) + " of " + source;
    const std::string at = " at byte " + std::to_string(check.offset - lineStart + 1) + "\n";
    if (check.fault == tourney::Utf8Fault::kNul) {
        Say(streams.err, where + " holds a NUL byte" + at);
    } else {
        Say(streams.err, where + " is not valid UTF-8: " +
                             std::string(tourney::DescribeUtf8Fault(check.fault)) + at);
    }
    return false;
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

// The players' text from FILE or standard input; `exit` says why there is none.
std::optional<Text> ReadPlayers(const Options& options, const Streams& streams, int& exit) {
    const std::optional<Source> source = Open(options.file, streams.in, streams);
    if (source && !source->owned && platform::IsTerminal(source->fd)) {
        Say(streams.err, "vandrel-cli: reading players from the keyboard; end with " +
                             std::string(platform::EndOfInputKeys()) + "\n");
    }
    std::optional<Text> text = source ? Read(*source, streams) : std::nullopt;
    exit = kExitTrouble;
    if (text && !CheckPlayersText(text->View(), source->name, streams)) {
        exit = kExitRefused;
        text.reset();
    }
    return text;
}

// --points, else the tourney file's, else the usual.
tourney::PointScheme PointsInUse(const Options& options, const tourney::History& history) {
    return options.points.value_or(history.points.value_or(tourney::PointScheme{}));
}

// --- The playoffs ---

namespace playoffs = tourney::playoffs;

// The playoffs the options ask for: --cut and the bracket's options; none without --cut.
std::optional<playoffs::Setup> AskedSetup(const Options& options) {
    if (!options.cut.has_value()) {
        return std::nullopt;
    }
    return playoffs::Setup{*options.cut,
                           {options.elimination.value_or(playoffs::Elimination::kSingle),
                            options.thirdPlace, options.singleGrandFinal}};
}

// The playoffs in use: those the rounds keep, or those the options ask for; `status` says
// when the two disagree.
struct PlayoffsInUse {
    std::optional<playoffs::Setup> setup;
    int status = kExitSuccess;
};

PlayoffsInUse SetupInUse(const Options& options, const tourney::History& history,
                         const Streams& streams) {
    const playoffs::SetupInUse resolved = playoffs::ResolveSetup(history, AskedSetup(options));
    if (!resolved.refusal.empty()) {
        SayRendered(streams.err, resolved.refusal);
        return {std::nullopt, kExitTrouble};
    }
    return {resolved.setup, kExitSuccess};
}

// The playoffs followed through the rounds; a status other than success when they cannot
// be, said: rounds that contradict the bracket are a file to mend (as an --avoid file that
// is no round), a cut that cannot be made an input refused.
int FollowTourneyPlayoffs(const tourney::History& history,
                          const std::optional<std::vector<std::string>>& roster,
                          const tourney::PointScheme& points, const playoffs::Setup& setup,
                          const Streams& streams, playoffs::TourneyPlayoffs& followed) {
    followed = playoffs::FollowPlayoffs(
        history, roster ? std::optional<std::span<const std::string>>(*roster) : std::nullopt,
        points, setup);
    SayRendered(streams.err, followed.notice);
    if (!followed.refusal.empty()) {
        SayRendered(streams.err, followed.refusal);
        return followed.contradicted ? kExitTrouble : kExitRefused;
    }
    return kExitSuccess;
}

// The next playoff round, written as a round is; refused while a game of the latest round
// has no winner, and once the champion is known.
int PlayoffRound(const Options& options, const Streams& streams, const tourney::History& history,
                 const std::vector<std::string>& roster, const playoffs::Setup& setup) {
    playoffs::TourneyPlayoffs followed;
    if (const int status = FollowTourneyPlayoffs(history, roster, PointsInUse(options, history),
                                                 setup, streams, followed);
        status != kExitSuccess) {
        return status;
    }
    const playoffs::Progress& progress = followed.progress;
    if (!progress.missing.empty()) {
        SayRendered(streams.err, tourney::messages::PlayoffResultsMissing(
                                     history.rounds.back().place, progress.missing));
        return kExitRefused;
    }
    if (!progress.next.has_value()) {
        assert(progress.over);
        const playoffs::Seed champion = progress.places.front().seed;
        SayRendered(streams.err,
                    tourney::messages::PlayoffsOver(followed.entrants[champion - 1].name));
        return kExitRefused;
    }
    if (!progress.next->byes.empty()) {
        std::vector<std::string> byes;
        for (const playoffs::Seed seed : progress.next->byes) {
            byes.push_back(followed.entrants[seed - 1].name);
        }
        SayRendered(streams.err, tourney::messages::Byes(byes));
    }
    const tourney::PlayoffRound round{setup, followed.entrants, *progress.next};
    const Format format = options.format.value_or(Format::kText);
    return Write(
        options,
        [&](tourney::ByteSink& out) {
            tourney::WritePlayoffRound(format, round, options.crlf ? "\r\n" : "\n", out);
        },
        streams);
}

// The standings after the playoff rounds: the final places, or the Swiss standings while
// no playoff round was played. Sets `standings` and returns success, or says why not.
int PlayoffStandings(const tourney::History& history,
                     const std::optional<std::vector<std::string>>& roster,
                     const tourney::PointScheme& points, const playoffs::Setup& setup,
                     const Streams& streams, tourney::Standings& standings) {
    const auto entries =
        roster ? std::optional<std::span<const std::string>>(*roster) : std::nullopt;
    const playoffs::TourneyPlayoffs followed =
        playoffs::FollowPlayoffs(history, entries, points, setup);
    standings = playoffs::SwissStandings(history, followed.swissRounds, entries, points);
    if (followed.swissRounds == history.rounds.size()) {
        return kExitSuccess;  // no playoff round yet: nothing to cut
    }
    if (!followed.refusal.empty()) {
        SayRendered(streams.err, followed.refusal);
        return followed.contradicted ? kExitTrouble : kExitRefused;
    }
    standings = playoffs::FinalStandings(followed, standings);
    return kExitSuccess;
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
        const std::optional<Text> text = ReadPlayers(options, streams, exit);
        if (!text) {
            return exit;
        }
        roster = tourney::RosterEntries(text->View());
    }
    const PlayoffsInUse inUse = SetupInUse(options, history, streams);
    if (inUse.status != kExitSuccess) {
        return inUse.status;
    }
    tourney::Standings standings;
    if (inUse.setup.has_value()) {
        if (const int status = PlayoffStandings(history, roster, PointsInUse(options, history),
                                                *inUse.setup, streams, standings);
            status != kExitSuccess) {
            return status;
        }
    } else {
        standings = tourney::ComputeStandings(
            history, roster ? std::optional<std::span<const std::string>>(*roster) : std::nullopt,
            PointsInUse(options, history));
    }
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
    int exit = kExitSuccess;
    std::optional<Text> text = ReadPlayers(options, streams, exit);
    if (!text) {
        return exit;
    }
    if (const PlayoffsInUse inUse = SetupInUse(options, history, streams);
        inUse.status != kExitSuccess || inUse.setup.has_value()) {
        return inUse.status != kExitSuccess
                   ? inUse.status
                   : PlayoffRound(options, streams, history, tourney::RosterEntries(text->View()),
                                  *inUse.setup);
    }
    const auto readSeed = [&] {
        return options.seed.has_value() ? *options.seed : platform::MillisecondsSinceBoot();
    };
    const tourney::Generated generated = tourney::Generate(
        DroppingLines(text->View()), readSeed,
        {&history, options.allowRepeats, options.allowNeedHost,
         options.pairBy.value_or(tourney::PairBy::kRandom), PointsInUse(options, history)});
    text.reset();  // intake holds copies of the names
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
