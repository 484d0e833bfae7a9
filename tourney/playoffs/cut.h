#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "follow.h"
#include "past.h"
#include "standings.h"

// The cut: the best of the Swiss standings go on to the playoffs, seeded by their standing.
namespace vandrel::tourney::playoffs {

struct Cut {
    std::string refusal;            // or ""
    std::vector<Entrant> entrants;  // by seed: seed 1 is the best of the standings
    // When the last seed shares its rank with the first player left out: the cut still goes
    // by the standings' order, and this says so, naming that rank's players. Else "".
    std::string notice;
};

// The first `size` players of `standings` who have not withdrawn, each able to host as
// `roster` says (a player it does not name can host). Refused for fewer than 2 players and
// for more than have not withdrawn. Cost O(players).
Cut CutField(const Standings& standings, std::span<const RosterPlayer> roster, std::size_t size);

}  // namespace vandrel::tourney::playoffs
