#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history.h"
#include "points.h"
#include "standings/tiebreaks.h"

// The standings after the earlier rounds: who leads, by points and then by tie-breaks.
//
// A game counts once it has a result: the winner earns the scheme's win, the loser its
// loss, both its draw for a draw. A free round earns the scheme's free round and nothing
// else: no game played, no win, no opponent for the tie-breaks. A pair without a result
// counts for nothing.
namespace vandrel::tourney {

struct PlayerScore {
    Points points;
    std::uint32_t wins = 0;
    std::uint32_t played = 0;  // games with a result
    std::uint32_t freeRounds = 0;
};

struct Standing {
    std::size_t rank = 0;  // from 1; players equal on points and every tie-break share it
    std::string name;      // as the rounds write it, without the host marker
    PlayerScore score;
    // One figure per tie-break of the standings, in their order and kind.
    std::vector<std::int64_t> tiebreaks;
    bool withdrawn = false;  // in the rounds but not on the roster
};

struct Standings {
    PointScheme points;
    std::vector<Tiebreak> tiebreaks;  // the order after points
    // By points, then by each tie-break in turn, the best first; equals by name.
    std::vector<Standing> rows;
    // Records that read more than one way (a text line whose names hold " vs. ") and that
    // no roster settled: they count for nothing.
    std::size_t unsettledRecords = 0;
    // After the playoffs, where ranks are the final places and the players cut in come
    // first: how far each row's player got ("" for those not cut in). Else empty.
    std::vector<std::string> reached;
};

// The standings of every player of `history`'s rounds and of `roster` (entries as typed,
// each without its host marker; empty lines and lone markers are no players). Without a
// roster nobody is withdrawn. Each record counts as it reads when it reads one way, and
// as its one reading whose names are all on the roster when it reads several. Players equal
// on points are ordered by `tiebreaks` in turn, each tie-break once at most.
Standings ComputeStandings(const History& history,
                           std::optional<std::span<const std::string>> roster,
                           const PointScheme& points,
                           std::span<const Tiebreak> tiebreaks = kDefaultTiebreaks);

// The points the standings count: those the organiser gave, else a tourney file's, else
// those of the tie-breaks' preset (TiebreakChoice::points), else the usual.
PointScheme PointsInUse(const std::optional<PointScheme>& given, const History& history,
                        const std::optional<PointScheme>& preset);

// A roster entry's name as the rounds write it: without one trailing host marker.
std::string_view BaseName(std::string_view entry);

// The entries of a roster text, as typed, cut into lines as the command line and the page
// cut it; empty lines and lone host markers are no players.
std::vector<std::string> RosterEntries(std::string_view text);

// What the organiser should know about standings from these rounds, one line each: text
// rounds, which carry no results, and records that no roster settled.
std::vector<std::string> StandingsNotices(const History& history, const Standings& standings);

}  // namespace vandrel::tourney
