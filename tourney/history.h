#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "points.h"
#include "result.h"

// Earlier rounds, as this system writes them: a round in the text, csv or json format, or
// a tourney file that holds the roster and every round.
namespace vandrel::tourney {

// One way of reading a record of an earlier round: a pair, the host named first, or a free
// round (an empty guest). Text rounds carry no result: their pairs read as not played.
struct Reading {
    std::string host;
    std::string guest;
    bool needsHost = false;
    Result result = Result::kNone;  // a pair's; a free round has none

    bool operator==(const Reading&) const = default;
};

// One record (a text line, a csv record, a json pair or free round) with every way it
// reads: csv and json read one way; a text line whose names hold " vs. " may read several.
using Record = std::vector<Reading>;

struct EarlierRound {
    std::vector<Record> records;
    std::optional<std::uint32_t> seed;  // the seed a json round gives; text and csv give none
    // Where the round was read, for messages: "'r1.json'", "round 3 of 't.json'".
    std::string place;
};

// A player's name corrected between rounds: `from` is `to` in the rounds before round
// `beforeRound` (counted from 1), so the player keeps their opponents, free rounds and
// points. Names are as the rounds write them, without the host marker.
struct Rename {
    std::string from;
    std::string to;
    std::size_t beforeRound = 0;

    bool operator==(const Rename&) const = default;
};

struct History {
    std::vector<std::string> roster;  // a tourney file's roster, as typed; else empty
    std::vector<EarlierRound> rounds;
    std::string name;                   // a tourney file's title; else empty
    std::optional<PointScheme> points;  // a tourney file's points; else absent
    std::vector<Rename> renames;        // a tourney file's renames, applied to its rounds
    std::size_t textRounds = 0;         // rounds read from text, which carries no results
    bool tourneyFile = false;           // a tourney file was read into it, not only rounds
};

// Reads the rounds in `text` and appends them to `history`: a round in any of the formats
// (told apart by their start: '{' is json, the csv header is csv, anything else is text),
// or a tourney file. `source` names the text in messages (a quoted file name). Returns ""
// or what is wrong with the text, for a message; `history` then keeps what it held.
//
// Refused besides what is no round in its format: a line end of CR alone (text and csv), a
// json object naming a member twice, a round naming a player twice, and a round that
// carries a seed and is already in `history` or earlier in the text.
std::string ReadRounds(std::string_view text, History& history, std::string_view source = {});

// Renames a player in `rounds` before rename.beforeRound (rounds[0] is round 1); a rename
// whose `from` plays in none of them changes nothing. Returns "" or why it cannot be done,
// and then changes nothing: an empty name, the same name, a round number of 0, or `to`
// playing in those rounds beside `from` (two players would become one).
std::string ApplyRename(const Rename& rename, std::span<EarlierRound> rounds);

// The rename as a front end makes it: applied to the rounds of `history` and kept in its
// renames, and the roster's entry renamed, its host marker kept. "" or why not: besides
// ApplyRename's reasons, a name that an earlier rename renamed away is not given back.
// Renamed rounds can then be written with the renames: read again, the renames find
// nobody left to rename.
std::string RenamePlayer(History& history, const Rename& rename);

}  // namespace vandrel::tourney
