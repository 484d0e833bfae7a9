#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bracket.h"
#include "cut.h"
#include "follow.h"
#include "history.h"
#include "points.h"
#include "standings.h"

// The playoffs of a tourney, as every front end asks for them: its rounds split into the
// Swiss rounds and the playoff rounds, the Swiss rounds cut, the bracket followed.
namespace vandrel::tourney::playoffs {

struct TourneyPlayoffs {
    // Why there are no playoffs to follow, or "": a cut that cannot be made (too few or
    // too many players, a Swiss result missing) or playoff rounds that contradict the
    // bracket (progress.refusal, also here).
    std::string refusal;
    bool contradicted = false;  // the refusal is about the playoff rounds read
    std::string notice;         // the cut's, or ""
    std::size_t swissRounds = 0;
    Setup setup;
    Bracket bracket;
    std::vector<Entrant> entrants;  // by seed
    Progress progress;
};

// The rounds of `history` up to its first playoff round are its Swiss rounds; that round
// is the first one a json round or a tourney file marks as a playoff round, or else the
// first csv round, after a Swiss round, whose pairs are exactly the first games of the
// bracket cut from the rounds before it (csv carries no mark). `roster` (entries as
// typed) tells who can host and who withdrew; without it nobody withdrew and everyone
// can host. The Swiss rounds must all have their results.
TourneyPlayoffs FollowPlayoffs(const History& history,
                               std::optional<std::span<const std::string>> roster,
                               const PointScheme& points, const Setup& setup);

// The setup of the playoffs: the one `history` keeps, unless `given` says otherwise:
// then "" or why they disagree in `refusal`. Without either, none.
struct SetupInUse {
    std::optional<Setup> setup;
    std::string refusal;
};
SetupInUse ResolveSetup(const History& history, const std::optional<Setup>& given);

// The standings after the playoffs: the playoff players first by place (rank is the
// place, the players out in the same round sharing it), each with how far they got; then
// everyone not cut in, in their Swiss order, ranked after them. The points and
// tie-breaks are the Swiss rounds'.
Standings FinalStandings(const TourneyPlayoffs& playoffs, const Standings& swiss);

// The Swiss standings: of the Swiss rounds of `history` alone.
Standings SwissStandings(const History& history, std::size_t swissRounds,
                         std::optional<std::span<const std::string>> roster,
                         const PointScheme& points);

}  // namespace vandrel::tourney::playoffs
