#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "byte_sink.h"
#include "history.h"
#include "pairings.h"
#include "playoffs/follow.h"
#include "points.h"
#include "standings.h"

// The formats of a round and of a whole tourney, as bytes: the front ends write them to a
// file, the clipboard or the page.
namespace vandrel::tourney {

enum class Format { kText, kCsv, kJson };

// The words of a pairing line: "A vs. B", "C vs. D (need a host)", "E gets a free round."
// The reader of text rounds (io/text_round.cpp) takes a line apart at the same words.
inline constexpr std::string_view kVersus = " vs. ";
inline constexpr std::string_view kNeedHost = " (need a host)";
inline constexpr std::string_view kFreeRound = " gets a free round.";

inline constexpr std::string_view kCsvHeader = "host,guest,needs_host,result";
// The header of the csv rounds written before rounds carried results; still read.
inline constexpr std::string_view kCsvHeaderWithoutResult = "host,guest,needs_host";

// One pairing line, without a line break: a pair's, the host named first, or the free
// round's. The text round writes its lines with these.
void WritePairingLine(std::string_view host, std::string_view guest, bool needsHost, ByteSink& out);
void WriteFreeRoundLine(std::string_view player, ByteSink& out);
std::string PairingLine(std::string_view host, std::string_view guest, bool needsHost);
std::string FreeRoundLine(std::string_view player);

// Writes a round:
// - text: the pairing lines ("A vs. B", "C vs. D (need a host)", "E gets a free round."),
//   each ended by `lineBreak`;
// - csv: RFC 4180, records ended by CR LF: the header host,guest,needs_host,result, a
//   record per pair (the result host, guest, draw or empty), and the free round as a record
//   with an empty guest and no result;
// - json: one object: seed, roster_size, pairs (host, guest, needs_host, and result when
//   the pair has one), free_round (a name or null), its lines ended by `lineBreak`.
// Text carries no results: its names may hold anything, so no word after them is safe.
void WriteRound(Format format, const Pairings& round, std::string_view lineBreak, ByteSink& out);

// The standings' csv header with the usual tie-breaks; other tie-breaks put their keys
// (TiebreakInfo::key) in place of buchholz,sonneborn_berger,wins.
inline constexpr std::string_view kStandingsCsvHeader =
    "rank,name,points,buchholz,sonneborn_berger,wins,played,free_rounds,withdrawn";
// After the playoffs: how far each player got, after the name ("" for a player not cut in).
inline constexpr std::string_view kPlayoffStandingsCsvHeader =
    "rank,name,reached,points,buchholz,sonneborn_berger,wins,played,free_rounds,withdrawn";

// Writes the standings, points as decimals with a point ("2.5", "1.25"), percentages and
// averages with four decimals ("0.6111"), the tie-breaks' columns in their order:
// - text: a heading and a line per player, columns aligned (names by their characters),
//   a withdrawn player's name followed by " (withdrawn)", each line ended by `lineBreak`;
// - csv: RFC 4180, records ended by CR LF: the header (kStandingsCsvHeader for the usual
//   tie-breaks) and a record per player, withdrawn true or false;
// - after the playoffs (standings.reached not empty), a column of how far each player got
//   after the name: "Reached" in text, "reached" in csv (kPlayoffStandingsCsvHeader for the
//   usual tie-breaks), "reached" (a string, or null for a player not cut in) in json;
// - json: {"points": {the scheme}, "standings": [{"rank", "name", "points", the
//   tie-breaks' keys ("buchholz", "sonneborn_berger", "wins"), "played", "free_rounds",
//   "withdrawn"}...]}, its lines ended by `lineBreak`.
void WriteStandings(Format format, const Standings& standings, std::string_view lineBreak,
                    ByteSink& out);

// A playoff round as the front ends write it: its games by seed, and who the seeds are.
struct PlayoffRound {
    playoffs::Setup setup;
    std::span<const playoffs::Entrant> entrants;  // by seed
    playoffs::Round round;
};

// Writes a playoff round:
// - text: the pairing lines of its games, as WriteRound's;
// - csv: as WriteRound's, a walkover with its result;
// - json: {"stage": "playoff", "playoffs": the setup (io/playoff_setup.h), "round": the playoff
// round,
//   "pairs": [{"host", "guest", "needs_host", "bracket": the position ("W1-1", "L2-3",
//   "GF", "GF2", "3P"), "seeds": [host's, guest's], "result" when the game has one,
//   "walkover": true for a walkover}...], "byes": [the names that go through a game of
//   this round without playing], "free_round": null}.
// Text and csv do not write the byes: the bracket gives them again when read back.
void WritePlayoffRound(Format format, const PlayoffRound& round, std::string_view lineBreak,
                       ByteSink& out);

}  // namespace vandrel::tourney
