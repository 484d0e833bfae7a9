/*
 * Pairs roster neighbours, the even position hosting: of five players, 0 meets 1, 2 meets 3 and
 * position 4 gets the free round.
 */
#include "rounds.h"

namespace vandrel::tourney {

NextRoundResult NextRound(std::span<const RosterPlayer> roster, const History& history,
                          std::uint32_t seed, bool allowRepeats) {
    static_cast<void>(history);
    static_cast<void>(seed);
    static_cast<void>(allowRepeats);
    NextRoundResult result;
    result.found = true;
    // The sum is on the left because size() - 1 would wrap on an empty roster.
    for (std::size_t i = 0; i + 1 < roster.size(); i += 2) {
        result.round.pairs.push_back({i, i + 1, false});
    }
    if (roster.size() % 2 == 1) {
        result.round.freeRound = roster.size() - 1;
    }
    return result;
}

}  // namespace vandrel::tourney
