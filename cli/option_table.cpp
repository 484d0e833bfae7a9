/*
 * Keeps each option's names, texts and behaviour in one constant table, and the exit statuses with
 * their causes in another. An option's `set` takes the text of one value, stores it in Options and
 * returns false to refuse it; a `check` looks at the whole Options and returns a message, empty
 * when there is nothing to say, so it belongs after all the setters. Texts may hold the
 * placeholders {default} and {max_seed}, which must go through FilledIn before they are shown.
 * CausesOf joins a status's general causes with those that the options add.
 */
#include "option_table.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <type_traits>

#include "messages_cli.h"
#include "pairings.h"

namespace vandrel::cli {
namespace {

using Action = ParsedArguments::Action;

// The setter of a choice option: `field` becomes the value of the enum whose word is
// `value`, `choices` listing the words in the order of the enum's values.
template <auto field, const auto& choices>
bool Choose(Options& options, std::string_view value) {
    using Enum = typename std::remove_reference_t<decltype(options.*field)>::value_type;
    // The position of the word in `choices` is the enum's value: csv is at position 1 of kFormats,
    // so it gives Format::kCsv. The comparison is exact, so CSV or an empty value is refused and
    // the field keeps what it held. Enum comes from the field's value_type, the field being an
    // optional.
    const auto* const chosen = std::find(std::begin(choices), std::end(choices), value);
    if (chosen == std::end(choices)) {
        return false;
    }
    options.*field = static_cast<Enum>(chosen - std::begin(choices));
    return true;
}

// The setter of an option that takes no value: it turns `flag` on.
template <bool Options::*flag>
bool TurnOn(Options& options, std::string_view /*value*/) {
    // There is no value to refuse, so this cannot fail, and giving the option again changes
    // nothing.
    options.*flag = true;
    return true;
}

// Choose turns a position into an enum value by a cast alone, so the order here is part of the
// meaning; the assertions stop the build when the enum is reordered. The same array is the entry's
// `choices`, so the words accepted are the words shown. A new format needs its word at the
// position of its value and an assertion to match.
constexpr std::string_view kFormats[] = {"text", "csv", "json"};
static_assert(static_cast<int>(Format::kText) == 0 && static_cast<int>(Format::kCsv) == 1 &&
              static_cast<int>(Format::kJson) == 2);
constexpr std::string_view kPairings[] = {"random", "score"};
static_assert(static_cast<int>(PairBy::kRandom) == 0 && static_cast<int>(PairBy::kScore) == 1);

// The word at position 0, single, is also what PlayoffOptionsCheck assumes when no elimination was
// given.
constexpr std::string_view kEliminations[] = {"single", "double"};
static_assert(static_cast<int>(tourney::playoffs::Elimination::kSingle) == 0 &&
              static_cast<int>(tourney::playoffs::Elimination::kDouble) == 1);

// Causes are phrases without a capital or full stop, since ExitStatusList joins them with commas
// into one sentence. Names in backquotes become option macros there, so each opening backquote
// needs its closing one. One option may list several statuses: CausesOf picks the first three
// entries for kExitRefused and the last for kExitTrouble.
constexpr ExitCause kCutExits[] = {
    {kExitRefused, "a `--cut` larger than the players who have not withdrawn"},
    {kExitRefused,
     "a pair of the Swiss rounds or a game of the latest playoff round without a result"},
    {kExitRefused, "playoffs that are over"},
    {kExitTrouble, "playoff rounds that do not follow the bracket"},
};

// What --third-place and --single-grand-final need besides themselves. That they go with
// --cut, or with rounds that keep their playoffs, is known only once the rounds are read.
std::string_view PlayoffOptionsCheck(const Options& options) {
    namespace say = tourney::messages::command_line;
    // No --elimination counts as single, so --single-grand-final needs --elimination double
    // spelled out, while --third-place does not need --elimination at all. The four playoff
    // options share this check, so the answer does not depend on which of them was given.
    const bool single = options.elimination.value_or(tourney::playoffs::Elimination::kSingle) ==
                        tourney::playoffs::Elimination::kSingle;
    // At most one message applies, as `single` is either true or false. Both flags together are
    // refused whatever the elimination: with single the second test catches them, with double the
    // first.
    if (options.thirdPlace && !single) {
        return say::kThirdPlaceNeedsSingle;
    }
    if (options.singleGrandFinal && single) {
        return say::kSingleGrandFinalNeedsDouble;
    }
    return {};
}

// A number of players from 2, digits only.
std::optional<std::size_t> ParseCut(std::string_view value) {
    // Nine digits at most keep the sum at 999,999,999 or less, which fits even a 32-bit size_t, so
    // the loop cannot overflow. Leading zeros count towards the nine: 016 is read as 16, but ten
    // digits are refused even if most are zeros. The digit test also refuses signs, spaces and
    // decimal points.
    if (value.empty() || value.size() > 9 ||
        value.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t cut = 0;
    for (const char digit : value) {
        cut = cut * 10 + static_cast<std::size_t>(digit - '0');
    }
    // 0 and 1 pass the digit test and are refused here, since a bracket needs two players.
    return cut >= 2 ? std::optional(cut) : std::nullopt;
}

constexpr ExitCause kAvoidExits[] = {
    {kExitRefused, "no round that avoids the earlier rounds"},
    {kExitTrouble, "an `--avoid` file that does not hold pairings"},
};
constexpr ExitCause kOutputExits[] = {
    {kExitTrouble, "`-o` naming a file that is read"},
};
constexpr ExitCause kPairByExits[] = {
    {kExitRefused, "`--pair-by score` with a pair of the latest round that has no result"},
};

// The order of the entries is visible: the man page lists the options in it, the synopsis keeps it
// within each kind, and CausesOf takes the options' causes in it. `draw` or `standings` is given
// only where the option belongs to that form. Designated initializers must follow the order of
// OptionSpec's members, so a new member line has to go in the right place. The raw strings are
// mdoc, where a macro line starts with its dot in the first column, so they must not be indented
// with the code.
constexpr OptionSpec kOptions[] = {
    {
        .name = "--seed",
        .argument = "N",
        .noun = "seed",
        .expected = "a decimal number from 0 to {max_seed}",
        .draw = InForm::kOptional,
        .help = "draw with seed N (0 to {max_seed}) instead of the\n"
                "milliseconds since the system started",
        .man = R"(Draw with seed
.Ar N
(0 to {max_seed}) instead of the milliseconds since the system started.)",
        .set =
            [](Options& options, std::string_view value) {
                // A refused text leaves the seed empty, not at a value set before.
                options.seed = ParseSeed(value);
                return options.seed.has_value();
            },
    },
    {
        .name = "--format",
        .argument = "F",
        .choices = kFormats,
        .defaultValue = "text",
        .noun = "format",
        .draw = InForm::kOptional,
        .standings = InForm::kOptional,
        .help = "{default} (the default: one pairing line per pair), csv\n"
                "(RFC 4180: host,guest,needs_host,result, the result left\n"
                "empty to fill in) or json",
        .man = R"(Write the pairs as
.Cm {default}
(the default: one pairing line per pair),
.Cm csv
(RFC 4180: a header
.Sq host,guest,needs_host,result
and a record per pair, the free round with an empty guest; the result is
left empty, to be filled in with
.Cm host ,
.Cm guest
or
.Cm draw )
or
.Cm json
(one object: the seed, the number of players, the pairs and the free round).
With
.Fl -standings ,
the standings in the same three formats.)",
        .set = Choose<&Options::format, kFormats>,
    },
    {
        .name = "--crlf",
        .draw = InForm::kOptional,
        .standings = InForm::kOptional,
        .help = "end text and json lines with CR LF instead of LF",
        .man = "End text and json lines with CR LF instead of LF.",
        .set = TurnOn<&Options::crlf>,
    },
    {
        .name = "--output",
        .shortName = 'o',
        .argument = "FILE",
        .manArgument = "output",
        .fileName = true,
        .draw = InForm::kOptional,
        .standings = InForm::kOptional,
        .help = "write to FILE as the shell's > does, but replace a file\n"
                "only once the whole draw is written; /dev/stdout,\n"
                "/dev/fd/N are written through that descriptor",
        .man = R"(Write to
.Ar output
as the shell's
.Sq >
would, but through a new file beside it that replaces it only once the
whole draw is written, keeping its mode, owner and group.
A symbolic link's target is written and the link kept; FIFOs and devices
are written directly.
.Pa /dev/stdout ,
.Pa /dev/stderr ,
.Pa /dev/fd/ Ns Ar N
and a process substitution are written through that descriptor, whatever
it is (a pipe, a socket, a terminal, a file), without emptying or replacing
anything.
A file with more than one hard link, a file whose owner cannot be kept, and
a file in a directory where no new file can be made are written in place.
After a failure, or SIGINT, SIGTERM or SIGHUP, no new file is left, and a
file that was replaced is as it was.
A new file left by a run ended by SIGKILL is removed by a later
.Fl o
into its directory, once no process has the id in its name.
.Ar output
may not be a file that is read: the roster or an
.Fl -avoid
file, under any of its names, is refused before anything is written.
.Sq -
is standard output.)",
        .exits = kOutputExits,
        .set =
            [](Options& options, std::string_view value) {
                // Takes any name, even an empty one: whether it names a file that is read cannot
                // be told from this one value. The text is copied, so Options does not hold on to
                // the argument's memory.
                options.output = std::string(value);
                return true;
            },
    },
    {
        .name = "--avoid",
        .argument = "FILE",
        .manArgument = "earlier",
        .fileName = true,
        .repeatable = true,
        .draw = InForm::kOptional,
        .standings = InForm::kRequired,
        .help = "an earlier round, as this program printed it in any format,\n"
                "or a tourney file (repeatable, in the order played: the last\n"
                "is the latest round): the round is built so that\n"
                "no pair meets again and the free round goes to a player\n"
                "with the fewest free rounds. Results (host, guest, draw)\n"
                "are read from csv and json; text rounds carry none",
        .man = R"(A file of an earlier round's pairings, as
.Nm
wrote them in any format, or a tourney file that holds every round;
repeatable, in the order the rounds were played: the last is the latest.
A file without pairs, and a round given twice (the same seed, or the
same pairs with a seed on one of them only, as a round and its csv
export), are refused.
The new round pairs no two players who have met in an earlier round, and
gives no player a second free round while another could take it.
Players who are not on the list are ignored, and named on standard error.
Results are read from csv (the
.Sq result
column; files without it are read too) and json (a pair's
.Qq result :
.Qq host ,
.Qq guest ,
.Qq draw
or null); text rounds carry none.
A tourney file may rename players between rounds, so a corrected name
keeps its opponents and free rounds; the formats are described in
.Pa docs/tourney-file.md
of Vandrel's sources.
The seed printed then repeats the round only together with the same
earlier rounds.)",
        .exits = kAvoidExits,
        .set =
            [](Options& options, std::string_view value) {
                // Adds to the list where the other setters replace, which is what `repeatable`
                // promises. The order of the arguments is kept, and it matters: the last file is
                // the latest round.
                options.avoid.emplace_back(value);
                return true;
            },
    },
    {
        .name = "--allow-repeats",
        .draw = InForm::kOptional,
        .help = "when no round avoids every earlier pairing and free round,\n"
                "take the round with the fewest repeats instead of refusing",
        .man = R"(When no round avoids every earlier pairing and free round, take the round
with the fewest repeats instead of refusing.
Up to 64 players it is exact: the fewest repeated pairs there are, then the
fewest second free rounds.
With more players it is a round built from as many pairs that never met as
any round can hold, completed with pairs that met: it has at most the
repeats it reports, but not always the fewest, and the figures of a refusal
are likewise an upper bound.
Whether a round without any repeat exists is exact at every size.)",
        .set = TurnOn<&Options::allowRepeats>,
    },
    {
        .name = "--allow-need-host",
        .draw = InForm::kOptional,
        .help = "when no round avoids them all while keeping the fewest\n"
                "pairs that need a host, take the round that repeats\n"
                "nothing with the fewest such pairs (before --allow-repeats)",
        .man = R"(When no round avoids every earlier pairing and free round while keeping
the fewest pairs that need a host, take the round that repeats nothing with
the fewest pairs that need a host instead of refusing.
Tried before
.Fl -allow-repeats
when both are given.
The refusal without either option says what each would cost.)",
        .set = TurnOn<&Options::allowNeedHost>,
    },
    {
        .name = "--pair-by",
        .argument = "HOW",
        .choices = kPairings,
        .defaultValue = "random",
        .noun = "pairing",
        .draw = InForm::kOptional,
        .help = "how a later round chooses among the rounds that keep the\n"
                "rules: {default} (the default), or score: the smallest score\n"
                "differences within pairs, the free round to the lowest\n"
                "ranked; needs a result for every pair of the latest round",
        .man = R"(How a later round chooses among the rounds that keep its rules (the fewest
pairs that need a host, no pair again, the free round to a player with the
fewest free rounds).
.Cm {default} ,
the default: hosting shared, then the seed.
.Cm score :
the standings of the earlier rounds, as
.Fl -standings
writes them, decide: the smallest score differences within pairs, compared
from the largest (the largest difference, then how many pairs have it, then
the next largest), then the free round to the eligible player ranked
lowest, then hosting shared, then the seed.
Every pair of the latest round must have a result: otherwise the round is
refused, naming the pairs without one.
Round 1 is the draw of the seed either way.
Up to 200 players (199 with an odd count) the round is the best by this
order; past that, it is paired in blocks of nearby scores, and standard
error says that the round may not be the best.)",
        .exits = kPairByExits,
        .set = Choose<&Options::pairBy, kPairings>,
    },
    {
        .name = "--standings",
        .standings = InForm::kChooses,
        .help = "write the standings after the --avoid rounds instead of a\n"
                "round: rank, name, points, the tie-breaks (Buchholz,\n"
                "Sonneborn-Berger, wins unless --tiebreaks), games played,\n"
                "free rounds; FILE, when given, is the roster, and players\n"
                "of the rounds not on it are withdrawn",
        .man = R"(Write the standings after the
.Fl -avoid
rounds instead of drawing a round: every player of the rounds, and of
.Ar file
when it is given (then the roster; players of the rounds not on it are
marked withdrawn), with rank, name, points, Buchholz (the sum of the points
of the opponents met), Sonneborn-Berger (the points of the opponents beaten
plus half of those drawn with), wins, games played and free rounds.
Players are ordered by points, then Buchholz, then Sonneborn-Berger, then
wins, unless
.Fl -tiebreaks
names other tie-breaks; players equal on points and every tie-break share a
rank and are listed by name.
A free round adds its points and nothing to the tie-breaks; a pair without
a result counts for nothing.
Without
.Ar file ,
no players are read from standard input.
Points are written as decimals with a point:
.Sq 2.5 .)",
        .set = TurnOn<&Options::standings>,
        .check = [](const Options& options) -> std::string_view {
            // This is a check and not part of the setter because --avoid may come after
            // --standings on the command line: the setter would find the list still empty.
            return options.avoid.empty() ? tourney::messages::command_line::kStandingsNeedRounds
                                         : "";
        },
    },
    {
        .name = "--points",
        .argument = "W,D,L,F",
        .defaultValue = "1,0.5,0,1",
        .noun = "points",
        .expected = "W,D,L,F, four whole or half numbers such as 3,1,0,3",
        .draw = InForm::kOptional,
        .standings = InForm::kOptional,
        .help = "what a win, a draw, a loss and a free round earn, whole or\n"
                "half numbers (default: a tourney file's, else {default})",
        .man = R"(What a win, a draw, a loss and a free round earn: whole or half numbers,
such as
.Sq 3,1,0,3 .
The default is a tourney file's points, else
.Sq {default} .)",
        .set =
            [](Options& options, std::string_view value) {
                // The field is empty both when the option was not given and when its text was
                // refused; the returned false is what tells the two apart.
                options.points = tourney::ParsePointScheme(value);
                return options.points.has_value();
            },
    },
    {
        .name = "--tiebreaks",
        .argument = "LIST",
        .manArgument = "list",
        .defaultValue = "buchholz,sonneborn-berger,wins",
        .noun = "tie-breaks",
        .expected = "tie-break names joined by commas, or a preset",
        .draw = InForm::kOptional,
        .standings = InForm::kOptional,
        .help = "the tie-breaks after points, in order, joined by commas;\n"
                "default: {default}; or a preset:\n"
                "chess, cards (omw,gw,ogw, points 3,1,0,3 unless given) or\n"
                "sos (sos,esos, the same points); by score they also place\n"
                "the players equal on points",
        .man = R"(The tie-breaks that order players equal on points, in order, joined by
commas, each once; the standings show a column for each.
The default is
.Sq {default} .
The tie-breaks:
.Cm buchholz ,
.Cm buchholz-cut1 ,
.Cm buchholz-median ,
.Cm sonneborn-berger ,
.Cm wins ,
.Cm direct-encounter ,
.Cm progressive ,
.Cm koya ,
.Cm omw ,
.Cm gw ,
.Cm ogw ,
.Cm sos
and
.Cm esos ,
each defined with an example and its rule for unplayed rounds in
.Pa docs/tiebreaks.md
of Vandrel's sources.
Or a preset, alone:
.Cm chess
is
.Sq buchholz-cut1,buchholz,sonneborn-berger,direct-encounter,wins ;
.Cm cards
is
.Sq omw,gw,ogw
and
.Cm sos
is
.Sq sos,esos ,
both with the points
.Sq 3,1,0,3
unless
.Fl -points
or a tourney file gives others.
With
.Fl -pair-by Cm score ,
the tie-breaks place the players equal on points.)",
        .set =
            [](Options& options, std::string_view value) {
                // Unlike --points, this returns true even for a list that cannot be used: a bare
                // false could not carry the reason, so the parser's own message is kept in
                // tiebreaksRefused and the check below hands it out. Both fields are set each
                // time, so nothing of an earlier value remains.
                tourney::ParsedTiebreaks parsed = tourney::ParseTiebreaks(value);
                options.tiebreaks = std::move(parsed.choice);
                options.tiebreaksRefused = std::move(parsed.error);
                return true;
            },
        .check = [](const Options& options) -> std::string_view {
            return options.tiebreaksRefused;
        },
    },
    {
        .name = "--cut",
        .argument = "N",
        .noun = "cut",
        .expected = "a number of players from 2",
        .draw = InForm::kOptional,
        .standings = InForm::kOptional,
        .help = "after the Swiss rounds (the --avoid files), the playoffs:\n"
                "the best N of the standings, seeded by rank, in a bracket\n"
                "to one champion; each call draws the next playoff round\n"
                "(its games need winners), and a json playoff round keeps N\n"
                "and the options below, so later calls need none of them",
        .man = R"(After the Swiss rounds, given with
.Fl -avoid ,
the playoffs: the best
.Ar N
players of the standings who have not withdrawn go on, seeded by their
rank, in a fixed bracket in which seed 1 meets seed P first (P the smallest
power of two not below
.Ar N ) ,
the top two seeds can meet only in the final, and the best P \(mi N
seeds go through the first round without a game.
Each call, given the playoff rounds played so far with
.Fl -avoid
too, writes the next playoff round: the better seed hosts when they can.
A playoff game needs a winner: a draw is refused, and the next round waits
for every game's result.
A player who is no longer on the roster loses their next game by walkover.
A json playoff round keeps
.Ar N
and the options of the playoffs, so later calls need none of them again;
a csv playoff round is told from a Swiss round by its pairs, which are the
bracket's.
With
.Fl -standings ,
the final places come first:
.Sq rank
is the place, players out in the same round sharing it, with how far each
got; the players not cut in follow in their Swiss order.
When seed
.Ar N
and the first player left out share a rank, the cut goes by the standings'
order and says so on standard error.)",
        .exits = kCutExits,
        .set =
            [](Options& options, std::string_view value) {
                // As with the seed, false goes with an empty field. How N compares with the number
                // of players is not known here, so a cut that is too large is not caught by this
                // setter; kCutExits lists it among the refusals.
                options.cut = ParseCut(value);
                return options.cut.has_value();
            },
        .check = PlayoffOptionsCheck,
    },
    {
        .name = "--elimination",
        .argument = "HOW",
        .choices = kEliminations,
        .defaultValue = "single",
        .noun = "elimination",
        .draw = InForm::kOptional,
        .standings = InForm::kOptional,
        .help = "with --cut: {default} (the default: one loss and out) or\n"
                "double (a losers' bracket; out after two losses, and a\n"
                "grand final between the two brackets' winners)",
        .man = R"(With
.Fl -cut :
.Cm {default} ,
the default: a player is out after one loss; or
.Cm double :
a losers' bracket takes each first loss, a player is out after their
second, and the two brackets' winners meet in a grand final, played again
when the losers' side wins it.)",
        .set = Choose<&Options::elimination, kEliminations>,
        .check = PlayoffOptionsCheck,
    },
    {
        .name = "--third-place",
        .draw = InForm::kOptional,
        .standings = InForm::kOptional,
        .help = "with --cut, single elimination: a game between the two\n"
                "semifinal losers, played with the final",
        .man = R"(With
.Fl -cut
and single elimination: a game between the two semifinal losers, in the
round of the final; without it they share third place.)",
        .set = TurnOn<&Options::thirdPlace>,
        .check = PlayoffOptionsCheck,
    },
    {
        .name = "--single-grand-final",
        .draw = InForm::kOptional,
        .standings = InForm::kOptional,
        .help = "with --cut and --elimination double: one grand final game,\n"
                "not a second when the losers' side wins the first",
        .man = R"(With
.Fl -cut
and
.Fl -elimination Cm double :
the grand final is one game, not played again when the losers' side wins
it.)",
        .set = TurnOn<&Options::singleGrandFinal>,
        .check = PlayoffOptionsCheck,
    },
    {
        .name = "--help",
        .shortName = 'h',
        .action = Action::kHelp,
        .help = "show this help and exit",
        .man = "Show a summary of the options and exit.",
    },
    {
        .name = "--version",
        .shortName = 'V',
        .action = Action::kVersion,
        .help = "show the version and exit",
        .man = "Show the version and exit.",
    },
};

// Causes that belong to no single option. CausesOf puts them first, so the list for this status
// opens with "fewer than two lines or players" and the options' causes follow; a cause tied to an
// option goes into that option's `exits` instead.
constexpr std::string_view kRefusedCauses[] = {
    "fewer than two lines or players",
    "players entered twice",
    "text that is not UTF-8 or holds a NUL byte",
    "a roster whose lines end in CR alone",
};
// The first entry opens the sentence in the man page, since this status has no sentence of its
// own: ExitStatusList raises its first letter, giving "A usage error, a file that cannot be read
// or written" and so on. The "or" goes before the last cause of the joined list, which comes from
// --cut.
constexpr std::string_view kTroubleCauses[] = {
    "a usage error",
    "a file that cannot be read or written",
    "a file of more than 4,000,000,000 bytes",
    "memory that runs out",
};

// The third member opens the man page's sentence and has no full stop, as a colon and the causes
// may follow. For kExitSuccess there are no causes, neither here nor in an option's `exits`, so
// the sentence stands alone; for kExitTrouble it is empty and the causes are the whole sentence. A
// status that options name but this table lacks would not appear in the man page's list.
constexpr ExitStatusSpec kExitStatuses[] = {
    {kExitSuccess, "pairs or standings written", "The pairs, or the standings, were written", {}},
    {kExitRefused, "input refused",
     "The input was refused, with the reason on standard error and nothing on standard output",
     kRefusedCauses},
    {kExitTrouble, "", "", kTroubleCauses},
};

// The search goes on behind the inserted text, so a `by` that holds the mark is not replaced again
// and the loop ends. With text for {default}, "{default} (the default" becomes "text (the default"
// and the search resumes at position 4. An empty `by` just removes the mark. The mark itself must
// not be empty, or the search would never run out of matches.
void Replace(std::string& text, std::string_view mark, std::string_view by) {
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + by.size())) {
        text.replace(at, mark.size(), by);
    }
}

}  // namespace

// The span refers to a constant array that lasts as long as the program, so callers may keep it.
std::span<const OptionSpec> OptionTable() { return kOptions; }

std::span<const ExitStatusSpec> ExitStatusTable() { return kExitStatuses; }

// For kExitRefused this makes nine causes: four of its own, then one from --avoid, one from
// --pair-by and three from --cut, in the order of kOptions. kExitTrouble gets seven: four of its
// own, then one each from --output, --avoid and --cut.
std::vector<std::string_view> CausesOf(const ExitStatusSpec& status) {
    std::vector<std::string_view> causes(status.causes.begin(), status.causes.end());
    for (const OptionSpec& option : kOptions) {
        for (const ExitCause& cause : option.exits) {
            if (cause.status == status.status) {
                causes.push_back(cause.words);
            }
        }
    }
    return causes;
}

// The default goes in first, so a {max_seed} inside a default value would be filled as well. An
// option without a default must not use {default} in its texts: it would vanish. Words without
// placeholders come back unchanged.
std::string FilledIn(std::string_view words, std::string_view defaultValue) {
    std::string text(words);
    Replace(text, "{default}", defaultValue);
    Replace(text, "{max_seed}", std::to_string(tourney::kMaxSeed));
    return text;
}

std::string ShortestName(const OptionSpec& option) {
    // A shortName of 0 means that there is none. The braces matter: they make a string of the two
    // characters, "-o", while parentheses would take '-' as a count and give 45 copies of the
    // letter.
    return option.shortName != 0 ? std::string{'-', option.shortName} : std::string(option.name);
}

}  // namespace vandrel::cli
