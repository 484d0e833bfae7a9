#pragma once

#include <string>

#include "history.h"
#include "io/json_reader.h"

// The json round, as WriteRound's json writes it: {"seed", "roster_size", "pairs":
// [{"host", "guest", "needs_host", "result"}...], "free_round": a name or null}. The
// tourney file holds its rounds so.
namespace vandrel::tourney {

// Reads the parsed round `root` into `round`: "pairs" is needed, each pair with a host and
// a guest, "needs_host" true, false or absent, "result" "host", "guest", "draw", null or
// absent; "free_round" a name, null or absent. "seed" is kept when it is digits within a
// seed's range; a playoff round's "stage", "playoffs" and each pair's "walkover" are read
// (io/playoff_setup.h); other members are not looked at. Returns "" or what is wrong. Its
// names go into `names`.
std::string ReadJsonRound(const Json& root, NameStore& names, EarlierRound& round);

}  // namespace vandrel::tourney
