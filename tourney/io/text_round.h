#pragma once

#include <string>
#include <string_view>

#include "history.h"

// The text round: a pairing line per record ("A vs. B", "C vs. D (need a host)", "E gets a
// free round."), as WriteRound's text writes it. It carries no results.
namespace vandrel::tourney {

// Reads `text` into `round`, every way each line reads: a line whose names hold " vs. "
// reads as a pair at each of them, and one that ends like a mark reads with and without
// it. Empty lines are skipped. Returns "" or what is wrong, by line: a line end of CR
// alone, or a line that is no pairing line. Its names go into `names`.
std::string ReadTextRound(std::string_view text, NameStore& names, EarlierRound& round);

}  // namespace vandrel::tourney
