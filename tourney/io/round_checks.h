#pragma once

#include <span>
#include <string>
#include <string_view>

#include "history.h"

// What every round read must pass, whichever file it came from.
namespace vandrel::tourney {

// How a round's place names the text it came from: `source`, or "an earlier file" when
// the caller gave no name.
std::string Source(std::string_view source);

// "" or why `round` names a player twice: in two records, or as both players of a pair.
// Only records that read one way name players for sure. `named` flags no name, and is
// given back so.
std::string NamedTwice(const EarlierRound& round, const NameStore& names, NameFlags& named);

// "" or which round of `read` repeats a round of `before`, or one before it in `read`,
// with its seed: rounds with the same seed and the same records are one round read twice.
// A later round may repeat every pair of an earlier one, but not with its seed as well.
std::string SameRoundTwice(std::span<const EarlierRound> read,
                           std::span<const EarlierRound> before);

// "" or why `read`, the rounds of one file, hold no pairs: no round at all ("it holds no
// rounds"), or a round without a record ("it holds no pairs", after "round 2: " in a file
// of several).
std::string NoPairsIn(std::span<const EarlierRound> read);

// "" or which round of `read` is a round of `before`, or one before it in `read`, again:
// the same pairs (hosts, guests and free round, in any order, results aside), and a seed
// on one of them only or the same seed on both. Two rounds without seeds may pair alike,
// two with different seeds are two rounds. Costs O(n) per round of n readings, O(n log n)
// for two rounds that may be alike, and the rounds are set against each other: rounds are
// few.
std::string SamePairsTwice(std::span<const EarlierRound> read,
                           std::span<const EarlierRound> before);

// "" or the warning about the first round with a pair without a result that comes before
// a round whose every pair has one, where that round's being last would let the first's
// unplayed pairs pass for played. Rounds that carry no results are left out.
std::string OutOfOrder(std::span<const EarlierRound> rounds);

}  // namespace vandrel::tourney
