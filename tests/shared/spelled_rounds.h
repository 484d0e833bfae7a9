#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "history.h"

// Earlier rounds with their names spelled out, as the tests build them by hand and compare
// what the readers read: a History keeps its names as references into its store.
namespace vandrel::tourney {

struct TextReading {
    std::string host;
    std::string guest;  // "" for a free round
    bool needsHost = false;
    Result result = Result::kNone;

    bool operator==(const TextReading&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TextReading& reading) {
    return out << "{\"" << reading.host << "\", \"" << reading.guest << "\", "
               << (reading.needsHost ? "needs a host" : "hosted") << ", result "
               << static_cast<int>(reading.result) << "}";
}

using TextRecord = std::vector<TextReading>;

struct TextRound {
    std::vector<TextRecord> records;
    std::optional<std::uint32_t> seed;
    std::string place;
};

// The records of `round`, a round of `history`, spelled out.
inline std::vector<TextRecord> Spelled(const History& history, const EarlierRound& round) {
    std::vector<TextRecord> records;
    for (const Record record : round.Records()) {
        TextRecord& spelled = records.emplace_back();
        for (const Reading& reading : record) {
            spelled.push_back({std::string(history.names[reading.host]),
                               std::string(history.names[reading.guest]), reading.needsHost,
                               reading.result});
        }
    }
    return records;
}

inline std::vector<TextRecord> Spelled(const History& history, std::size_t round) {
    return Spelled(history, history.rounds.at(round));
}

// Adds `record` to `round`, its names to the store of `history`.
inline void AddRecord(History& history, EarlierRound& round, const TextRecord& record) {
    std::vector<Reading> readings;
    for (const TextReading& reading : record) {
        readings.push_back({history.names.Add(reading.host), history.names.Add(reading.guest),
                            reading.needsHost, reading.result});
    }
    round.AddRecord(readings);
}

// Adds `round` as the last round of `history`.
inline void AddRound(History& history, const TextRound& round) {
    EarlierRound& added = history.rounds.emplace_back();
    added.seed = round.seed;
    added.place = round.place;
    for (const TextRecord& record : round.records) {
        AddRecord(history, added, record);
    }
}

}  // namespace vandrel::tourney
