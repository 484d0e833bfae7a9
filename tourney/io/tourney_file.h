#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "byte_sink.h"
#include "history.h"
#include "io/json_reader.h"
#include "points.h"

// The tourney file (docs/tourney-file.md), read and written here alone: {"format":
// "vandrel-tourney", "version": 3, "name", "points", "playoffs", "roster": [...],
// "renames", "rounds": [...]}, each round a json round (io/json_round.h). Version 1 had no
// name, points or renames, version 2 no playoffs; both are still read.
namespace vandrel::tourney {

// What a tourney file says besides its roster and rounds.
struct TourneyInfo {
    std::string name;  // the tourney's title; written when not empty
    PointScheme points;
    std::vector<Rename> renames;              // written when there are any
    std::optional<playoffs::Setup> playoffs;  // the cut and its options, once chosen
};

// Writes the tourney file, version 3, with each round exactly as WriteRound's json writes
// it (`rounds` holds those texts, LF-ended).
void WriteTourney(const TourneyInfo& info, std::span<const std::string> roster,
                  std::span<const std::string> rounds, ByteSink& out);

// The points as the tourney file and the json standings write them: {"win": 1, "draw":
// 0.5, "loss": 0, "free_round": 1}.
std::string PointsObject(const PointScheme& points);

// Reads the parsed document `root` into `history` when it is a tourney file (it has a
// "format" member): its roster, title and points replace those of `history`, its rounds
// (each checked as a round of a file of one round is, its renames applied) and its renames
// are added. Returns none when `root` is no tourney file; else "" or what is wrong, and
// then `history` keeps its rounds, roster and info (its NameStore may hold more names).
// Points other than those of a tourney file read before are refused.
std::optional<std::string> ReadTourneyFile(const Json& root, History& history,
                                           std::string_view source);

}  // namespace vandrel::tourney
