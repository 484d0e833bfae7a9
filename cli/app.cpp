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
#include "line_splitter.h"
#include "messages.h"
#include "messages_cli.h"
#include "options.h"
#include "output.h"
#include "output_file.h"
#include "platform.h"
#include "playoffs/playoffs.h"
#include "standings.h"
#include "usage.h"
#include "utf8.h"

#ifndef VANDREL_VERSION
#define VANDREL_VERSION "0.0.0.0"
#endif

namespace vandrel::cli {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

namespace say = tourney::messages::command_line;

// Messages to standard error: nothing can be done when they fail.
void Say(int fd, std::string_view text) { static_cast<void>(WriteAll(fd, text)); }

// A message of the catalogue's command line part, as a line of its own after the program's
// name.
void Complain(const Streams& streams, std::string_view message) {
    Say(streams.err, std::string(say::kProgram) + ": " + std::string(message) + "\n");
}

// A usage error, and where to read what is right.
void ComplainOfUsage(const Streams& streams, std::string_view message) {
    Complain(streams, std::string(message) + "\n" + std::string(say::kTryHelp));
}

// What standard output was given (a draw, the help, the version): a failure is said on
// standard error, as every trouble is.
ExitStatus ReportStandardOutput(int error, const Streams& streams) {
    if (error == 0) {
        return kExitSuccess;
    }
    Complain(streams, say::CannotWriteStandardOutput(std::strerror(error)));
    return kExitTrouble;
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '\'').append(text).append(1, '\'');
    return quoted;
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
    std::string text = std::string(say::kProgram) + ": ";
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
        Complain(streams, say::CannotRead(Quoted(*file), std::strerror(errno)));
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
        Complain(streams, say::CannotRead(source.name, tourney::messages::kTextTooLarge));
        return std::nullopt;
    }
    if (read.error != 0) {
        Complain(streams, say::CannotRead(source.name, std::strerror(read.error)));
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
    Complain(streams, say::OutputIsAnInput(Quoted(*options.output), source.name));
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
            Complain(streams, say::SameFileTwice(name, source.name));
            return true;
        }
    }
    given.emplace_back(identity, source.name);
    return false;
}

// Reads every --avoid file into `history`, as ReadEarlierFile takes them: trouble when one
// cannot be read, holds no pairs, repeats a round, or was given before.
ExitStatus ReadEarlierRounds(const Options& options, const Streams& streams,
                             tourney::History& history) {
    std::vector<std::pair<platform::FileIdentity, std::string>> given;
    for (const std::string& file : options.avoid) {
        const std::optional<Source> source = OpenInput(file, options, streams);
        if (source && GivenBefore(*source, given, streams)) {
            if (source->owned) {
                platform::Close(source->fd);
            }
            return kExitTrouble;
        }
        const std::optional<Text> text = source ? Read(*source, streams) : std::nullopt;
        if (!text) {
            return kExitTrouble;
        }
        if (const std::string error = tourney::ReadEarlierFile(text->View(), history, source->name);
            !error.empty()) {
            Complain(streams, say::NoEarlierPairings(source->name, error));
            return kExitTrouble;
        }
    }
    return kExitSuccess;
}

// Where the byte at `offset` of a roster's `text` is, for a message: its line (lines as
// the roster's lines are cut) and the byte in that line, both from 1.
struct RosterPlace {
    std::size_t line = 0;
    std::size_t byte = 0;
};

RosterPlace PlaceIn(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, offset);
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos
                                      ? (before.starts_with(kBom) ? kBom.size() : 0)
                                      : before.rfind('\n') + 1;
    return {static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1,
            offset - lineStart + 1};
}

// The players must be strict UTF-8 without NUL bytes: refused when they are not, saying
// which line is not, and where.
ExitStatus CheckPlayersText(std::string_view text, const std::string& source,
                            const Streams& streams) {
    const tourney::Utf8Check check = tourney::CheckUtf8(text);
    if (check.Ok()) {
        return kExitSuccess;
    }
    const RosterPlace place = PlaceIn(text, check.offset);
    Complain(streams, check.fault == tourney::Utf8Fault::kNul
                          ? say::NulByte(source, place.line, place.byte)
                          : say::NotUtf8(source, place.line,
                                         tourney::DescribeUtf8Fault(check.fault), place.byte));
    return kExitRefused;
}

// Why a roster of fewer than two names is refused, when a CR alone is what made it one
// line: a file saved with line ends of CR alone. "" when no CR ends no line.
std::string CrAloneCause(std::string_view text, std::string_view source) {
    const std::size_t cr = tourney::FindLoneCr(text);
    if (cr == std::string_view::npos) {
        return {};
    }
    const RosterPlace place = PlaceIn(text, cr);
    return say::LoneCr(source, place.line, place.byte);
}

// Writes what `write` writes to standard output, or to options.output as output_file.h
// says.
ExitStatus Write(const Options& options, const std::function<void(tourney::ByteSink&)>& write,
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
        Complain(streams, say::CannotWrite(Quoted(*options.output), std::strerror(error)));
        return kExitTrouble;
    }
    return kExitSuccess;
}

// Standard input holds one text: trouble, said, when two of the inputs would read it (two
// --avoid -, or --avoid - and the players when `playersFromInput`).
ExitStatus ReadStandardInputOnce(const Options& options, bool playersFromInput,
                                 const Streams& streams) {
    const auto fromInput = std::count(options.avoid.begin(), options.avoid.end(), "-");
    if (fromInput > 1) {
        ComplainOfUsage(streams, say::kStandardInputAvoidedTwice);
        return kExitTrouble;
    }
    if (fromInput == 1 && playersFromInput) {
        ComplainOfUsage(streams, say::kStandardInputForBoth);
        return kExitTrouble;
    }
    return kExitSuccess;
}

bool PlayersFromStandardInput(const Options& options) {
    return !options.file.has_value() || *options.file == "-";
}

struct PlayersText {
    std::optional<Text> text;
    ExitStatus status = kExitSuccess;  // why there is no text
    std::string source;                // where it was read, for messages
};

// The players' text from FILE or standard input.
PlayersText ReadPlayers(const Options& options, const Streams& streams) {
    const std::optional<Source> source = OpenInput(options.file, options, streams);
    if (source && !source->owned && platform::IsTerminal(source->fd)) {
        Complain(streams, say::ReadingFromKeyboard(platform::EndOfInputKeys()));
    }
    PlayersText players{source ? Read(*source, streams) : std::nullopt, kExitTrouble,
                        source ? source->name : std::string()};
    if (players.text) {
        players.status = CheckPlayersText(players.text->View(), source->name, streams);
        if (players.status != kExitSuccess) {
            players.text.reset();
        }
    }
    return players;
}

tourney::PointScheme PointsInUse(const Options& options, const tourney::History& history) {
    return tourney::PointsInUse(options.points, history,
                                options.tiebreaks ? options.tiebreaks->points : std::nullopt);
}

std::span<const tourney::Tiebreak> TiebreaksInUse(const Options& options) {
    return options.tiebreaks ? std::span<const tourney::Tiebreak>(options.tiebreaks->order)
                             : std::span<const tourney::Tiebreak>(tourney::kDefaultTiebreaks);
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
// when the two disagree. Without --cut, the bracket's options are checked against the
// rounds' playoffs; without those either, only their defaults may be given.
struct PlayoffsInUse {
    std::optional<playoffs::Setup> setup;
    ExitStatus status = kExitSuccess;
};

PlayoffsInUse SetupInUse(const Options& options, const tourney::History& history,
                         const Streams& streams) {
    std::optional<playoffs::Setup> asked = AskedSetup(options);
    if (!asked.has_value() && history.playoffs.has_value()) {
        asked = history.playoffs;
        asked->options.elimination = options.elimination.value_or(asked->options.elimination);
        asked->options.thirdPlace = asked->options.thirdPlace || options.thirdPlace;
        asked->options.singleGrandFinal =
            asked->options.singleGrandFinal || options.singleGrandFinal;
    } else if (!asked.has_value() &&
               (options.elimination.value_or(playoffs::Elimination::kSingle) !=
                    playoffs::Elimination::kSingle ||
                options.thirdPlace || options.singleGrandFinal)) {
        SayRendered(streams.err, tourney::messages::command_line::kPlayoffOptionsNeedCut);
        return {std::nullopt, kExitTrouble};
    }
    const playoffs::SetupInUse resolved = playoffs::ResolveSetup(history, asked);
    if (!resolved.refusal.empty()) {
        SayRendered(streams.err, resolved.refusal);
        return {std::nullopt, kExitTrouble};
    }
    return {resolved.setup, kExitSuccess};
}

// The playoffs followed through the rounds; a status other than success when they cannot
// be, said: rounds that contradict the bracket are a file to mend (as an --avoid file that
// is no round), a cut that cannot be made an input refused.
ExitStatus FollowTourneyPlayoffs(const tourney::History& history,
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
ExitStatus PlayoffRound(const Options& options, const Streams& streams,
                        const tourney::History& history, const std::vector<std::string>& roster,
                        const playoffs::Setup& setup) {
    playoffs::TourneyPlayoffs followed;
    if (const ExitStatus status = FollowTourneyPlayoffs(
            history, roster, PointsInUse(options, history), setup, streams, followed);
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
ExitStatus PlayoffStandings(const tourney::History& history,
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

// What a run reads before the players: every --avoid file into `history`, once it is sure
// that standard input is read once at most (when the players are read at all).
ExitStatus ReadBeforePlayers(const Options& options, bool playersRead, const Streams& streams,
                             tourney::History& history) {
    if (playersRead) {
        if (const ExitStatus status =
                ReadStandardInputOnce(options, PlayersFromStandardInput(options), streams);
            status != kExitSuccess) {
            return status;
        }
    }
    return ReadEarlierRounds(options, streams, history);
}

ExitStatus Standings(const Options& options, const Streams& streams) {
    // Without FILE there is no roster: the standings read no players from the keyboard.
    const bool withRoster = options.file.has_value();
    tourney::History history;
    if (const ExitStatus status = ReadBeforePlayers(options, withRoster, streams, history);
        status != kExitSuccess) {
        return status;
    }
    std::optional<std::vector<std::string>> roster;
    if (withRoster) {
        const PlayersText players = ReadPlayers(options, streams);
        if (!players.text) {
            return players.status;
        }
        roster = tourney::RosterEntries(players.text->View());
    }
    const PlayoffsInUse inUse = SetupInUse(options, history, streams);
    if (inUse.status != kExitSuccess) {
        return inUse.status;
    }
    tourney::Standings standings;
    if (inUse.setup.has_value()) {
        if (const ExitStatus status = PlayoffStandings(
                history, roster, PointsInUse(options, history), *inUse.setup, streams, standings);
            status != kExitSuccess) {
            return status;
        }
    } else {
        standings = tourney::ComputeStandings(
            history, roster ? std::optional<std::span<const std::string>>(*roster) : std::nullopt,
            PointsInUse(options, history), TiebreaksInUse(options));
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

ExitStatus Pairings(const Options& options, const Streams& streams) {
    tourney::History history;
    if (const ExitStatus status = ReadBeforePlayers(options, true, streams, history);
        status != kExitSuccess) {
        return status;
    }
    if (const std::string order = tourney::RoundsOutOfOrder(history); !order.empty()) {
        SayRendered(streams.err, std::string(say::kWarning) + order);
    }
    PlayersText players = ReadPlayers(options, streams);
    if (!players.text) {
        return players.status;
    }
    if (const PlayoffsInUse inUse = SetupInUse(options, history, streams);
        inUse.status != kExitSuccess || inUse.setup.has_value()) {
        return inUse.status != kExitSuccess
                   ? inUse.status
                   : PlayoffRound(options, streams, history,
                                  tourney::RosterEntries(players.text->View()), *inUse.setup);
    }
    const auto readSeed = [&] {
        return options.seed.has_value() ? *options.seed : platform::MillisecondsSinceBoot();
    };
    // Found before Generate, which gives the text's pages back as it takes the names.
    const std::string crAlone = CrAloneCause(players.text->View(), players.source);
    tourney::Earlier earlier{&history, options.allowRepeats, options.allowNeedHost,
                             options.pairBy.value_or(tourney::PairBy::kRandom),
                             PointsInUse(options, history)};
    const std::span<const tourney::Tiebreak> tiebreaks = TiebreaksInUse(options);
    earlier.tiebreaks.assign(tiebreaks.begin(), tiebreaks.end());
    const tourney::Generated generated =
        tourney::Generate(DroppingLines(players.text->View()), readSeed, earlier);
    players.text.reset();  // intake holds copies of the names
    if (generated.refusal == tourney::Refusal::kTooFewNames && !crAlone.empty()) {
        Complain(streams, crAlone);
        return kExitRefused;
    }
    SayRendered(streams.err,
                generated.warning.empty() ? "" : std::string(say::kWarning) + generated.warning);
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
    Say(streams.err, say::SeedLine(generated.pairings.Seed()) + "\n");
    const Format format = options.format.value_or(Format::kText);
    return Write(
        options,
        [&](tourney::ByteSink& out) {
            tourney::WriteRound(format, generated.pairings, options.crlf ? "\r\n" : "\n", out);
        },
        streams);
}

}  // namespace

ExitStatus Run(std::span<const std::string_view> arguments, const Streams& streams) {
    // Generate answers for the roster and the draw. This net is for what the program does
    // around it: it reads each file whole, and parses the earlier rounds and the standings,
    // before Generate or without it, and memory can run out there too.
    try {
        const ParsedArguments parsed = ParseArguments(arguments);
        switch (parsed.action) {
            case ParsedArguments::Action::kHelp:
                return ReportStandardOutput(WriteAll(streams.out, HelpText()), streams);
            case ParsedArguments::Action::kVersion:
                return ReportStandardOutput(
                    WriteAll(streams.out, say::VersionLine(VANDREL_VERSION) + "\n"), streams);
            case ParsedArguments::Action::kUsageError:
                ComplainOfUsage(streams, parsed.error);
                return kExitTrouble;
            case ParsedArguments::Action::kRun:
                break;
        }
        return parsed.options.standings ? Standings(parsed.options, streams)
                                        : Pairings(parsed.options, streams);
    } catch (const std::bad_alloc&) {
        Complain(streams, say::kOutOfMemory);
        return kExitTrouble;
    }
}

}  // namespace vandrel::cli
