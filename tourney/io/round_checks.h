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

}  // namespace vandrel::tourney
