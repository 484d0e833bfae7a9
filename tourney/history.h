#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Earlier rounds, as this system writes them: a round in the text, csv or json format, or
// a tourney file that holds the roster and every round.
namespace vandrel::tourney {

// One way of reading a record of an earlier round: a pair, the host named first, or a free
// round (an empty guest).
struct Reading {
    std::string host;
    std::string guest;
    bool needsHost = false;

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

struct History {
    std::vector<std::string> roster;  // a tourney file's roster, as typed; else empty
    std::vector<EarlierRound> rounds;
    bool tourneyFile = false;  // a tourney file was read into it, not only rounds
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

}  // namespace vandrel::tourney
