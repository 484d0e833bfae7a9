#pragma once

#include <string>
#include <string_view>

#include "history.h"

// The csv round: the header host,guest,needs_host,result (or host,guest,needs_host, as
// rounds were written before they carried results), then a record per pair and one for
// the free round, its guest empty.
namespace vandrel::tourney {

// Whether `text` starts with either header, alone on its line.
bool IsCsvRound(std::string_view text);

// Reads `text`, which starts with a header, into `round`: needs_host true or false and the
// result host, guest, draw or empty, each in any case; a free round carries no result.
// Empty records are skipped. Returns "" or what is wrong, by record. Its names go into
// `names`.
std::string ReadCsvRound(std::string_view text, NameStore& names, EarlierRound& round);

}  // namespace vandrel::tourney
