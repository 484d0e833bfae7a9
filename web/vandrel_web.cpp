// The page's way into the tourney layer. The page's script keeps the tourney (the roster
// text, each round as the json that WriteRound writes) and copies texts in; these
// functions draw a round or read an opened file, and leave their texts in result slots
// that the script reads. Everything about the page itself lives in its script.
#include <emscripten/emscripten.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats.h"
#include "generate.h"
#include "history.h"
#include "line_splitter.h"

namespace {

using namespace vandrel::tourney;

// What a call did; the page's script knows the same numbers.
enum Outcome : int {
    kDone = 0,           // a round was drawn, or a file read
    kTooFewNames = 1,    // the message slot says why
    kDuplicates = 2,     // the message slot holds the duplicate report
    kNoRoundAvoids = 3,  // the message slot says what the best round would repeat
    kUnreadable = 4,     // the file (or an earlier round) holds no rounds: the message says why
};

// The texts a call leaves for the script, by slot.
enum Slot : int {
    kMessage = 0,  // a refusal, or what is wrong with a file
    kText = 1,     // the round's pairing lines, LF-ended (rounds of a file: NUL-separated)
    kJson = 2,     // the round as json (rounds of a file: NUL-separated)
    kWarning = 3,  // names holding blanks or control characters
    kNotice = 4,   // earlier names left out, repeats allowed
    kSlotCount = 5,
};

std::array<std::string, kSlotCount> slots;

// Rounds travel between the script and here as texts separated by NUL bytes, which no
// json round holds: its writer escapes control characters.
constexpr char kSeparator = '\0';

std::string Written(Format format, const Pairings& round) {
    StringSink sink;
    WriteRound(format, round, "\n", sink);
    return std::move(sink.text);
}

// Reads each of the NUL-separated round texts into `history`; "" or what is wrong.
std::string ReadEarlier(std::string_view rounds, History& history) {
    std::size_t number = 1;
    while (!rounds.empty()) {
        const std::size_t end = std::min(rounds.find(kSeparator), rounds.size());
        if (std::string error = ReadRounds(rounds.substr(0, end), history); !error.empty()) {
            return "round " + std::to_string(number) + ": " + error;
        }
        rounds.remove_prefix(std::min(end + 1, rounds.size()));
        ++number;
    }
    return {};
}

Outcome GenerateRound(std::string_view roster, std::string_view earlierRounds, std::uint32_t seed,
                      bool allowRepeats) {
    slots = {};
    History history;
    if (std::string error = ReadEarlier(earlierRounds, history); !error.empty()) {
        slots[kMessage] = std::move(error);
        return kUnreadable;
    }
    const Generated generated = Generate(
        TextLines(roster), [seed] { return seed; }, Earlier{&history, allowRepeats});
    slots[kWarning] = generated.warning;
    slots[kNotice] = generated.notice;
    switch (generated.refusal) {
        case Refusal::kNone:
            break;
        case Refusal::kTooFewNames:
            slots[kMessage] = generated.message.text;
            return kTooFewNames;
        case Refusal::kDuplicates:
            slots[kMessage] = generated.message.text;
            return kDuplicates;
        case Refusal::kNoRoundAvoids:
            slots[kMessage] = generated.message.text;
            return kNoRoundAvoids;
    }
    slots[kText] = Written(Format::kText, generated.pairings);
    slots[kJson] = Written(Format::kJson, generated.pairings);
    return kDone;
}

// The line of the first record of `round` that reads more than one way, or 0.
std::size_t AmbiguousRecord(const EarlierRound& round) {
    for (std::size_t i = 0; i < round.records.size(); ++i) {
        if (round.records[i].size() != 1) {
            return i + 1;
        }
    }
    return 0;
}

// An earlier round as a round of the page: its pairs in the order read, the free round.
Pairings AsPairings(const EarlierRound& round, std::uint32_t seed) {
    std::vector<Match> matches;
    std::vector<Result> results;
    std::string_view free;
    std::size_t players = 0;
    for (const Record& record : round.records) {
        const Reading& reading = record.front();
        if (reading.guest.empty()) {
            free = reading.host;
            ++players;
        } else {
            matches.push_back({reading.host, reading.guest, reading.needsHost});
            results.push_back(reading.result);
            players += 2;
        }
    }
    Pairings pairings(std::move(matches), free, seed, players);
    pairings.SetResults(std::move(results));
    return pairings;
}

// Reads an opened file: a tourney file, or a round as the command line writes it. Each
// round becomes a page round, with seeds[k] when the file says it (NaN when not).
Outcome OpenRounds(std::string_view file, const double* seeds, std::size_t seedCount) {
    slots = {};
    History history;
    if (std::string error = ReadRounds(file, history); !error.empty()) {
        slots[kMessage] = std::move(error);
        return kUnreadable;
    }
    if (history.rounds.empty()) {
        slots[kMessage] = "it holds no rounds";
        return kUnreadable;
    }
    for (std::size_t k = 0; k < history.rounds.size(); ++k) {
        const EarlierRound& round = history.rounds[k];
        if (const std::size_t line = AmbiguousRecord(round); line != 0) {
            slots[kMessage] = "line " + std::to_string(line) +
                              " reads more than one way (a name holds \" vs. \"): open the "
                              "round as csv or json, which are exact";
            return kUnreadable;
        }
        const bool seedKnown = k < seedCount && std::isfinite(seeds[k]);
        const auto seed = seedKnown ? static_cast<std::uint32_t>(seeds[k]) : 0U;
        const Pairings pairings = AsPairings(round, seed);
        const std::string_view separator(&kSeparator, k == 0 ? 0 : 1);
        slots[kText].append(separator).append(Written(Format::kText, pairings));
        slots[kJson].append(separator).append(Written(Format::kJson, pairings));
    }
    return kDone;
}

// One round json, as the page stores it, written in `format` (csv records end with CR LF,
// text and json lines with LF).
Outcome ConvertRound(std::string_view json, Format format) {
    slots = {};
    History history;
    if (std::string error = ReadRounds(json, history);
        !error.empty() || history.rounds.size() != 1) {
        slots[kMessage] = error.empty() ? "not one round" : error;
        return kUnreadable;
    }
    slots[kText] = Written(format, AsPairings(history.rounds.front(), 0));
    return kDone;
}

// The tourney file: the players of the roster as typed (empty and lone-marker lines
// left out, as the roster leaves them out) and the NUL-separated round jsons.
void SaveTourney(std::string_view roster, std::string_view rounds) {
    slots = {};
    std::vector<std::string> names;
    LineCursor cursor(roster);
    for (std::string_view line; cursor.Next(line);) {
        if (!line.empty() && line != "*") {
            names.emplace_back(line);
        }
    }
    std::vector<std::string> jsons;
    while (!rounds.empty()) {
        const std::size_t end = std::min(rounds.find(kSeparator), rounds.size());
        jsons.emplace_back(rounds.substr(0, end));
        rounds.remove_prefix(std::min(end + 1, rounds.size()));
    }
    StringSink sink;
    WriteTourney(TourneyInfo{}, names, jsons, sink);
    slots[kText] = std::move(sink.text);
}

std::string_view Bytes(const char* data, std::size_t size) { return {data, size}; }

}  // namespace

extern "C" {

// Draws a round of the roster (`roster`, UTF-8) with `seed`: round 1 when `earlier` is
// empty, else the next round after the NUL-separated round texts in `earlier`. Returns an
// Outcome; the texts are then in the slots.
EMSCRIPTEN_KEEPALIVE int vandrel_generate(const char* roster, std::size_t rosterSize,
                                          const char* earlier, std::size_t earlierSize,
                                          std::uint32_t seed, int allowRepeats) {
    return GenerateRound(Bytes(roster, rosterSize), Bytes(earlier, earlierSize), seed,
                         allowRepeats != 0);
}

// Reads an opened file into rounds: NUL-separated texts and jsons in the slots.
EMSCRIPTEN_KEEPALIVE int vandrel_open(const char* file, std::size_t size, const double* seeds,
                                      std::size_t seedCount) {
    return OpenRounds(Bytes(file, size), seeds, seedCount);
}

// Writes a stored round as csv (format 1) or text (format 0) into the text slot.
EMSCRIPTEN_KEEPALIVE int vandrel_convert(const char* json, std::size_t size, int format) {
    return ConvertRound(Bytes(json, size), format == 1 ? Format::kCsv : Format::kText);
}

// Writes the tourney file of the roster and the NUL-separated round jsons into the text
// slot.
EMSCRIPTEN_KEEPALIVE void vandrel_save(const char* roster, std::size_t rosterSize,
                                       const char* rounds, std::size_t roundsSize) {
    SaveTourney(Bytes(roster, rosterSize), Bytes(rounds, roundsSize));
}

EMSCRIPTEN_KEEPALIVE const char* vandrel_result_data(int slot) { return slots.at(slot).data(); }

EMSCRIPTEN_KEEPALIVE std::size_t vandrel_result_size(int slot) { return slots.at(slot).size(); }

}  // extern "C"
