#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A later round paired by score. The rules every later round keeps stay first and in their
// order (the fewest pairs that need a host, no pair again, the free round to a player with
// the fewest free rounds); among the rounds that keep them:
//  1. the differences in score within the pairs, smallest first, compared from the largest:
//     the largest difference, then how many pairs have it, then the next largest, and so on;
//  2. the free round to the player placed lowest in the standings who may have it;
//  3. hosting shared: no two hosts on the same side of the hosts' mean balance meet, then,
//     when hosts meet hosts, those above the mean are not the ones who host a player who
//     cannot host;
//  4. the seed chooses among rounds equally good by all of these.
//
// All of it is a cheapest matching whose costs are compared part by part (see
// weighted_matching.h), one for each window of distinct differences its costs can hold
// (by_score.cpp's BestRoundOf): no floating point, the same round from the same input everywhere.
namespace vandrel::pairing {

// Whether a player may have this round's free round, and at what cost.
enum class SitOut : std::uint8_t {
    kNo,     // would add a pair that needs a host
    kDue,    // has the fewest free rounds of those who may sit out
    kAgain,  // may sit out, but has had more free rounds than someone who may
};

struct ScorePlayer {
    std::int64_t score = 0;   // points, in the smallest unit of the points in use
    std::uint32_t place = 0;  // in the standings, 0 at the top; players level share one
    bool canHost = true;
    // Hosted minus guested against the hosts' mean: 0 below it, 1 on it (and every player
    // who cannot host), 2 above it.
    std::uint8_t hostingSide = 1;
    SitOut sitOut = SitOut::kNo;
};

struct ScoreRules {
    // Rules 2 and 3 give way when no round keeps them: the fewest repeated pairs first, then
    // the fewest free rounds to a player not due.
    bool allowRepeats = false;
    // Rule 1 gives way to rules 2 and 3: pairs that need a host where the roster alone would
    // not need them, as few as possible.
    bool allowNeedHost = false;
};

struct ScoreRound {
    // Per player, the partner, or the player count for the free round. Empty when no round
    // keeps the rules that `ScoreRules` leave hard.
    std::vector<std::uint32_t> mates;
    std::size_t repeatedPairs = 0;
    std::size_t repeatedFreeRounds = 0;
    std::size_t needHostPairs = 0;
    // The round is the best by the order above of all rounds: true up to kExactVertices,
    // where every pair is weighed, false past it, where the field is paired in blocks.
    bool exact = false;
};

// Up to this many vertices (players, and the free round when their count is odd) every
// allowed pair is weighed, and the round is the best there is, however many distinct
// differences the scores give. 200 vertices are 19,900 pairs and take about 10 ms; 500 take
// 40 times that (docs/performance.md).
inline constexpr std::size_t kExactVertices = 200;

// Past kExactVertices the field is paired in blocks of this many along the order by score
// (by_score.cpp's InBlocks), each with every pair of it weighed, which keeps the cost linear
// in the players.
inline constexpr std::size_t kBlockPlayers = 100;

// `met[v]` lists, sorted, the players v met before. `witness`, when not empty, is a round
// (mates as in ScoreRound) that keeps the hard rules, from the matcher that finds one
// whenever one exists: past kExactVertices, where the blocks leave players over, it is the
// round, so that a large field never loses a round the rules allow.
ScoreRound PairByScore(std::span<const ScorePlayer> players,
                       std::span<const std::vector<std::uint32_t>> met, const ScoreRules& rules,
                       std::uint64_t seed, std::span<const std::uint32_t> witness = {});

}  // namespace vandrel::pairing
