#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "by_score.h"

// Every message that more than one front end shows, and every message of the Windows
// program, in one place. Texts break their lines with LF; a front end renders them (CR LF
// and UTF-16 in a box, "vandrel-cli: " on standard error, a status line on the page) and
// changes no word. The page reads the ones it shows outside a call of the module from the
// module's contract (web/vandrel_web.cpp).
//
// What only vandrel-cli says (its usage errors, its files and streams, "seed: N") is the
// catalogue's part in messages_cli.h; its help and the words of its options are in its
// option table (cli/option_table.cpp), from which its man page is made too.
//
// Left in their front end, on purpose, because they name what no other front end has:
// - The page (web/vandrel.js): its status lines (a round drawn, undone, brought back,
//   copied, downloaded, saved, opened), its questions before a round is replaced, and its
//   words about its own controls and the browser (the Seed box, Allow repeats, the
//   clipboard, the browser's storage, another tab, a browser without WebAssembly).
//
// The Windows program captions its boxes "Error" but the request to generate first,
// "Error!", as it always has; its tests hold both.
namespace vandrel::tourney {

struct Message {
    std::string_view caption;  // the title of a message box
    std::string text;
};

namespace messages {

// The captions of the Windows program's boxes: every error is captioned "Error" but the
// request to generate first, "Error!", as the program has always captioned them (its tests
// hold it to both).
inline constexpr std::string_view kErrorCaption = "Error";
inline constexpr std::string_view kGenerateFirstCaption = "Error!";
inline constexpr std::string_view kAboutCaption = "About";
inline constexpr std::string_view kDuplicatePlayersCaption = "Duplicate players!";

inline constexpr std::string_view kTooFewNames =
    "It looks like you forgot to enter at least two names! Please try again.";
// The most text Vandrel reads from one file or stream, and the words of every message
// about it. Offsets into a text, into its JSON and into the lists of names are 32 bits: a
// round number below 4 GiB leaves room for what those lists add to a text's names.
inline constexpr std::size_t kMostTextBytes = 4'000'000'000;
inline constexpr std::string_view kTextTooLarge =
    "it is too large (Vandrel reads at most 4,000,000,000 bytes of text)";
inline constexpr std::string_view kRosterTooLarge =
    "The roster is too large for Vandrel's lists of names (less than 4 GiB of names).";
inline constexpr std::string_view kOutOfMemory =
    "The roster is too large for this device's memory.";
// The heading of the duplicate players, as the program has always written it: with a
// blank at the end (the command line trims it).
inline constexpr std::string_view kDuplicatePlayers =
    "Whoops! It seems like you have accidentally added some duplicate players: ";
inline constexpr std::string_view kGenerateFirst = "Please generate the pairings first!";
inline constexpr std::string_view kCannotOpenClipboard = "Cannot open clipboard!";
inline constexpr std::string_view kNoMemoryForClipboard =
    "There is not enough memory to copy the pairings. The clipboard was left empty.";
inline constexpr std::string_view kClipboardRefused =
    "The clipboard did not take the pairings. It was left empty.";
inline constexpr std::string_view kAbout =
    "Pairing application for tourneys.\n"
    "Enter only one player per line.\n"
    "If a player cannot host, mark him with a * at the end of his name. \n"
    "This application will try to pair the players according to if they can host or not.\n"
    "Written by the Vandrel developers.\n"
    "https://vandrel.example/\n"
    "https://vandrel.example/guide\n"
    "https://vandrel.example/source";

Message TooFewNames();
// The duplicate players, one per line, under a heading; the text ends with a line break.
Message DuplicatePlayers();
Message RosterTooLarge();
Message OutOfMemory();
Message GenerateFirst();
Message CannotOpenClipboard();
Message NoMemoryForClipboard();
Message ClipboardRefused();
Message About();

// How many characters of a name a message shows: a name may be any length, and a message
// of a few hundred megabytes helps nobody.
inline constexpr std::size_t kNameCharactersShown = 60;
// `name` as a message shows it: whole up to kNameCharactersShown characters (code points),
// else its first kNameCharactersShown and "…". Every name that goes into a message goes
// through this.
std::string ShownName(std::string_view name);
// "Ann vs. Bob", each name as ShownName shows it.
std::string ShownPair(std::string_view host, std::string_view guest);

// What a front end calls the two ways out of a refused later round: the command line's
// options, the page's boxes.
struct WaysOut {
    std::string_view repeats;
    std::string_view needHost;
};
inline constexpr WaysOut kOptionWaysOut{"--allow-repeats", "--allow-need-host"};
inline constexpr WaysOut kPageWaysOut{"Allow repeats", "Allow pairs that need a host"};

// No later round avoids every earlier pairing and free round: the two ways out, as `ways`
// names them, and what each costs, what the best round would repeat and how many more
// pairs would need a host in the best round that repeats nothing (absent: there is none).
std::string NoRoundAvoids(std::size_t repeatedPairs, std::size_t repeatedFreeRounds,
                          std::optional<std::size_t> extraNeedHost,
                          const WaysOut& ways = kOptionWaysOut);
// A round taken with repeats, which the organiser allowed.
std::string RoundRepeats(std::size_t repeatedPairs, std::size_t repeatedFreeRounds);
// A round taken with more pairs that need a host than the roster needs, which the organiser
// allowed.
std::string RoundNeedsHosts(std::size_t extraNeedHost);
// A round by score of a field too large for every pair to be weighed.
inline constexpr std::string_view kRoundByScoreMayNotBeBest =
    "this round by score may not be the best: past 200 players it is paired in blocks";
static_assert(pairing::kExactVertices == 200, "kRoundByScoreMayNotBeBest names the size");
// A round by score before every pair of the latest round (`place`, as the history names
// it) has a result: the pairs without one ("Ann vs. Bob"), at most five, then how many more.
std::string ResultsMissing(std::string_view place, const std::vector<std::string>& pairs);
// A round with a pair without a result, `unplayed`, that comes before one with results,
// `played` (places as the history names them): the rounds seem out of order.
std::string PlayedAfterUnplayed(std::string_view unplayed, std::string_view played);
// How many items a message lists before "and 3 more".
inline constexpr std::size_t kItemsListed = 5;
// Names of the earlier rounds that are not on the roster: the count, then the first of
// them in quotes (`first`, in the order first met: kItemsListed are enough), and how many
// more.
std::string NamesOffRoster(const std::vector<std::string>& first, std::size_t count);
// Text rounds among the earlier rounds of the standings.
std::string TextRoundsCarryNoResults(std::size_t textRounds);
// Records of the earlier rounds that read more than one way and were left out.
std::string UnsettledRecords(std::size_t count);
inline constexpr std::string_view kNoNameOnRoster =
    "no name of the earlier rounds is on the roster: is it the same tourney?";

// A tie-break list that names what is no tie-break (`name`, maybe empty): the names and
// presets there are (`known`, joined by commas).
std::string UnknownTiebreak(std::string_view name, std::string_view known);
// A tie-break list that names `name` twice.
std::string TiebreakTwice(std::string_view name);
// A CR that ends no line, as the readers of text and csv rounds and the command line's
// roster refuse it: a file whose lines end in CR alone would otherwise read as one line,
// and its round or its names be lost without a word.
inline constexpr std::string_view kLoneCr =
    "a line end of CR alone (save the file with LF or CR LF line ends)";

// An opened file, checked before its round joins the tourney.
inline constexpr std::string_view kNoPairs = "it holds no pairs";
// The opened round pairs exactly as round `round` of the tourney did.
std::string SameAsRound(std::size_t round);
// Names of the opened round that are not on the list of players: at most five named, then
// how many more.
std::string NotOnList(const std::vector<std::string>& names);
// Pairs of the opened round whose host cannot host, or whose "(need a host)" mark is wrong
// for the list: at most five named, then how many more.
std::string BreaksHostRule(const std::vector<std::string>& pairs);

// The playoffs. `pair` is "Ann vs. Bob", the host first; `place` names a round as the
// history names it ("'p2.json'"); `round` counts the playoff rounds from 1.
inline constexpr std::string_view kCutTooSmall = "a cut takes at least 2 players";
// A cut of `cut` from a field of `active` players who have not withdrawn.
std::string CutTooLarge(std::size_t cut, std::size_t active);
// Seeds `cut` and `cut` + 1 share a rank in the standings: the players of that rank.
std::string CutTie(std::size_t cut, std::size_t rank, const std::vector<std::string>& players);
// The cut before every pair of the Swiss rounds has a result: the pairs of the first round
// that lacks results.
std::string CutResultsMissing(std::string_view place, const std::vector<std::string>& pairs);
std::string NotInBracket(std::string_view place, std::string_view pair, std::size_t round);
std::string MissingFromBracket(std::string_view place, std::string_view pair, std::size_t round);
std::string PlayoffDraw(std::string_view place, std::string_view pair);
// A game of an earlier playoff round without a result: the rounds after it cannot follow.
std::string PlayoffResultMissing(std::string_view place, std::string_view pair);
// The next playoff round before every game of the latest has a result.
std::string PlayoffResultsMissing(std::string_view place, const std::vector<std::string>& pairs);
// A playoff round after the champion was known.
std::string AfterPlayoffs(std::string_view place);
// The playoffs the rounds keep and those asked for, each as "a cut of 8, single elimination".
std::string PlayoffsDisagree(std::string_view kept, std::string_view asked);
// A free round in a playoff round, which has byes in its bracket instead.
std::string FreeRoundInPlayoffs(std::string_view place, std::string_view player);
// The players who go through a game of the round drawn without playing it.
std::string Byes(const std::vector<std::string>& players);
// The next playoff round asked for once the champion is known.
std::string PlayoffsOver(std::string_view champion);

}  // namespace messages

// A text with LF line breaks as a message box shows it: CR LF.
std::string WithCrLf(std::string_view text);

}  // namespace vandrel::tourney
