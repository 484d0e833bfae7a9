#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "matching.h"

// The look-ahead of a round at random: a bounded search that tries rounds one by one, for
// fields of up to 64 vertices (players and the free round), where a round is a word of bits
// per vertex. It is bounded by a count of steps, not by time, so that it gives the same
// round on every machine, and it may stop before it has seen every round.
namespace vandrel::pairing {

// A round of the searches is a word of bits per vertex, a 64-bit word.
inline constexpr std::size_t kMostLookAheadVertices = kSmallFieldVertices;

struct FutureRounds {
    std::size_t players = 0;                // a sit-out vertex follows them when odd
    std::vector<std::uint32_t> freeRounds;  // per player, so far
    std::vector<std::uint8_t> maySitOut;    // per player
};

// The look-ahead: of the rounds that keep the rules now, one after which the most rounds
// can still follow, up to a few. A round robin then finishes where a look-ahead of one
// round can leave, near its end, only rounds that cannot all be played (a 3-regular
// remainder that is no union of three rounds). Where the search falls short and the
// players with the fewest partners left may not meet each other (those who cannot host),
// a round of a plan of every round left, which the search alone runs out of steps to see.
//
// `choices` are this round's graphs over the players and the sit-out vertex, most wanted
// first, each with a perfect matching; the last one is the whole field (every pair the
// rules allow), which the rounds after this one are played on. Returns a perfect matching
// of one of them, or nothing when the search ran out of steps before finding any.
Mates LookAhead(std::span<const GroupGraph> choices, const FutureRounds& future,
                SeededRandom& random);

}  // namespace vandrel::pairing
