#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/name_store.h"
#include "playoffs/bracket.h"
#include "points.h"
#include "result.h"

// Earlier rounds, as this system writes them: a round in the text, csv or json format, or
// a tourney file that holds the roster and every round. What they hold is here; each
// format's reader is in io/ (ReadRounds in io/read_rounds.cpp, the renames in
// io/renames.cpp).
namespace vandrel::tourney {

// One way of reading a record of an earlier round: a pair, the host named first, or a free
// round (kNoName for the guest). Text rounds carry no result: their pairs read as not
// played. 12 bytes, as a round may hold millions of them.
struct Reading {
    NameRef host = kNoName;
    NameRef guest = kNoName;
    bool needsHost = false;
    Result result = Result::kNone;  // a pair's; a free round has none
    // It reads the record of the reading before it, another way.
    bool sameRecord = false;
    bool walkover = false;  // a playoff game's loser did not play

    bool operator==(const Reading&) const = default;
};

// One record (a text line, a csv record, a json pair or free round) with every way it
// reads: csv and json read one way; a text line whose names hold " vs. " may read several.
using Record = std::span<const Reading>;

// The records of a round, one after another: a record is a reading and the readings after
// it that read it the same (sameRecord).
class RecordList {
public:
    class Iterator {
    public:
        Iterator(const Reading* at, const Reading* end) : at_(at), end_(end) {}
        Record operator*() const { return {at_, Next()}; }
        Iterator& operator++() {
            at_ = Next();
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        [[nodiscard]] const Reading* Next() const {
            const Reading* next = at_ + 1;
            while (next != end_ && next->sameRecord) {
                ++next;
            }
            return next;
        }

        const Reading* at_;
        const Reading* end_;
    };

    explicit RecordList(std::span<const Reading> readings) : readings_(readings) {}
    [[nodiscard]] Iterator begin() const { return {readings_.data(), End()}; }
    [[nodiscard]] Iterator end() const { return {End(), End()}; }
    [[nodiscard]] bool empty() const { return readings_.empty(); }
    [[nodiscard]] std::size_t size() const;

private:
    [[nodiscard]] const Reading* End() const { return readings_.data() + readings_.size(); }

    std::span<const Reading> readings_;
};

struct EarlierRound {
    // Every record's readings, in the order read; see RecordList.
    std::vector<Reading> readings;
    std::optional<std::uint32_t> seed;  // the seed a json round gives; text and csv give none
    // Where the round was read, for messages: "'r1.json'", "round 3 of 't.json'".
    std::string place;
    // false for a text round and a csv round without the result column, which carry none.
    bool carriesResults = true;
    bool playoff = false;                  // a json round says it is a playoff round
    std::optional<playoffs::Setup> setup;  // the playoffs' setup a json playoff round keeps

    [[nodiscard]] RecordList Records() const { return RecordList(readings); }
    // Adds a record that reads as `readings` (one at least).
    void AddRecord(std::span<const Reading> record);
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
    NameStore names;                  // every name that `rounds` reference
    std::vector<std::string> roster;  // a tourney file's roster, as typed; else empty
    std::vector<EarlierRound> rounds;
    std::string name;                   // a tourney file's title; else empty
    std::optional<PointScheme> points;  // a tourney file's points; else absent
    std::vector<Rename> renames;        // a tourney file's renames, applied to its rounds
    std::size_t textRounds = 0;         // rounds read from text, which carries no results
    bool tourneyFile = false;           // a tourney file was read into it, not only rounds
    // The playoffs' cut and options, as a tourney file or a playoff round keeps them.
    std::optional<playoffs::Setup> playoffs;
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

// Reads the rounds in `text` as ReadRounds does, for a front end that takes files of earlier
// rounds one after another and cannot ask which round a file is (the command line's
// --avoid). Refused besides: a file that holds no rounds or a round without pairs (a file
// emptied by a failed write, a csv header alone), and a round that is one before it, here
// or in `history`, again: the same pairs in any order, results aside, with a seed on one
// of them only (a round and its csv export) or the same seed on both.
// On a refusal `history` holds what the file added too: the caller goes no further.
std::string ReadEarlierFile(std::string_view text, History& history, std::string_view source);

// "" or a warning for rounds that seem to be out of order: a round with a pair without a
// result before a round whose every pair has one (round10.csv given before round2.csv),
// which, the latest, lets the first's unplayed pairs pass a round by score. Rounds that
// carry no results are left out.
std::string RoundsOutOfOrder(const History& history);

// Renames a player in `rounds` before rename.beforeRound (rounds[0] is round 1); a rename
// whose `from` plays in none of them changes nothing. Returns "" or why it cannot be done,
// and then changes nothing: an empty name, the same name, a round number of 0, or `to`
// playing in those rounds beside `from` (two players would become one). `names` is the
// store the rounds reference.
std::string ApplyRename(const Rename& rename, NameStore& names, std::span<EarlierRound> rounds);

// The rename as a front end makes it: applied to the rounds of `history` and kept in its
// renames, and the roster's entry renamed, its host marker kept. "" or why not: besides
// ApplyRename's reasons, a name that is neither on the roster nor in a round, and a name
// that an earlier rename renamed away, which is not given back.
// Renamed rounds can then be written with the renames: read again, the renames find
// nobody left to rename.
std::string RenamePlayer(History& history, const Rename& rename);

}  // namespace vandrel::tourney
