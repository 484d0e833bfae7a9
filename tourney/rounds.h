#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "history.h"

// Later rounds: a round built by matching over the players of the roster, given the
// rounds played before. Round 1 is the engine's draw; this is every round after it.
//
// The rules, all together, are hard:
//  1. the fewest pairs that need a host that the roster allows;
//  2. no pair of an earlier round again, in either order;
//  3. the free round to a player with the fewest free rounds so far, among the players who
//     can sit out without adding a pair that needs a host.
// Among the rounds that keep them: one after which another such round still exists; then
// hosting shared (hosted minus guested kept within one of zero); then the seed chooses.
namespace vandrel::tourney {

// A player of the roster: the name without its host marker, and whether they can host.
struct RosterPlayer {
    std::string_view name;
    bool canHost = true;
};

// A pair of a round, as positions in the roster: the host first.
struct RoundPair {
    std::size_t host = 0;
    std::size_t guest = 0;
    bool needsHost = false;
    bool metBefore = false;  // the two met in an earlier round (only with repeats)
};

struct Round {
    // The pairs with a host first, then those that need one.
    std::vector<RoundPair> pairs;
    std::optional<std::size_t> freeRound;  // a position in the roster
    // Only with allowRepeats: pairs that met before, and a free round to a player who had
    // more free rounds than another player who could have sat out.
    std::size_t repeatedPairs = 0;
    std::size_t repeatedFreeRounds = 0;
};

struct NextRoundResult {
    // False when no round keeps rules 1-3 (and allowRepeats is off): `round` is then the
    // best round, with repeats, and its counts say what it would repeat.
    bool found = false;
    Round round;
    // Names in the earlier rounds that are not on the roster (counted once each), and
    // whether any name of the earlier rounds is on it at all.
    std::size_t namesOffRoster = 0;
    bool anyNameOnRoster = false;
};

// Builds the next round for `roster` (positions are indices into it) after the rounds of
// `history`, choosing among equally good rounds by `seed`. With `allowRepeats`, rules 2
// and 3 give way: the fewest repeated pairs first, then the fewest repeated free rounds.
// The same arguments give the same round on every platform.
NextRoundResult NextRound(std::span<const RosterPlayer> roster, const History& history,
                          std::uint32_t seed, bool allowRepeats);

}  // namespace vandrel::tourney
