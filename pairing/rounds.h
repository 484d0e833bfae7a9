#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "matching.h"

// Later rounds: a round built by matching over the players of the roster, given what the
// rounds played before say about them. Round 1 is the engine's draw; this is every round
// after it. Players are positions 0, 1, ... in the roster; names are the caller's.
//
// The rules, all together, are hard:
//  1. the fewest pairs that need a host that the roster allows;
//  2. no pair of an earlier round again, in either order;
//  3. the free round to a player with the fewest free rounds so far, among the players who
//     can sit out without adding a pair that needs a host.
// Among the rounds that keep them, at random: one after which another such round still
// exists; then hosting shared (hosted minus guested kept within one of zero); then the seed
// chooses. By score: the order of by_score.h.
namespace vandrel::pairing {

// What the earlier rounds say about one player's hosting and free rounds (not the
// tourney's standings, which rank by points).
struct PlayerPast {
    std::int64_t hosted = 0;
    std::int64_t guested = 0;
    std::uint32_t freeRounds = 0;
};

// The earlier rounds, by position in the roster.
struct Past {
    std::vector<PlayerPast> players;       // one per player
    std::vector<std::vector<Vertex>> met;  // per player, sorted, no doubles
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
    // When no round keeps rules 1-3: how many pairs beyond the fewest would need a host in
    // the round that lets rule 1 give way instead (allowNeedHost), or nothing when no such
    // round keeps rules 2 and 3 either.
    std::optional<std::size_t> extraNeedHost;
};

// The standings, for a round by score: per player, their points in the smallest unit of the
// points in use, and their place (0 at the top; players level on every tie-break share one).
struct Scores {
    std::vector<std::int64_t> points;
    std::vector<std::uint32_t> places;
};

struct RoundRules {
    // Rules 2 and 3 give way when no round keeps them: the fewest repeated pairs first, then
    // the fewest repeated free rounds.
    bool allowRepeats = false;
    // Rule 1 gives way to rules 2 and 3 when no round keeps all three: the round with no
    // repeat and the fewest pairs that need a host. Tried before allowRepeats.
    bool allowNeedHost = false;
    // Paired by score (by_score.h) instead of at random, when given.
    std::optional<Scores> byScore;
};

// Builds the next round for the players of the roster (`canHost` holds one entry per
// player) after the earlier rounds `past` tells of, choosing among equally good rounds by
// `seed`. With `allowRepeats`, rules 2 and 3 give way: the fewest repeated pairs first,
// then the fewest repeated free rounds. The same arguments give the same round on every
// platform.
NextRoundResult NextRound(const std::vector<bool>& canHost, Past past, std::uint32_t seed,
                          const RoundRules& rules);
NextRoundResult NextRound(const std::vector<bool>& canHost, Past past, std::uint32_t seed,
                          bool allowRepeats);

}  // namespace vandrel::pairing
