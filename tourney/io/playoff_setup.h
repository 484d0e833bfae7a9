#pragma once

#include <optional>
#include <string>

#include "history.h"
#include "io/json_reader.h"
#include "playoffs/bracket.h"

// The playoffs' setup as the json playoff round and the tourney file keep it, read and
// written here alone: {"cut": 8, "elimination": "single", "third_place": false,
// "single_grand_final": false}.
namespace vandrel::tourney {

std::string PlayoffsObject(const playoffs::Setup& setup);

// Reads `object` into `setup`: "cut" a whole number from 2, "elimination" "single" or
// "double", "third_place" (single elimination only) and "single_grand_final" (double
// only) true, false or absent. Returns "" or what is wrong.
std::string ReadPlayoffsObject(const Json& object, playoffs::Setup& setup);

// Keeps `read`, a setup a file gave, as the playoffs of `history`: "" or why it cannot be,
// when a file read before gave another.
std::string KeepPlayoffs(const std::optional<playoffs::Setup>& read, History& history);

}  // namespace vandrel::tourney
