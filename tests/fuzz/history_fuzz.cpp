// libFuzzer target over the readers of earlier rounds: the input is the bytes of a file
// given to --avoid (a round in any format, or a tourney file). Checks, on every input:
// - reading never fails in a way other than a message, and a refused text adds nothing;
// - every reading names a host, and a pair names a guest other than "";
// - no round read names a player twice, in the records that read one way;
// - a round read one way only comes back the same, results too, through the json and csv
//   writers;
// - a free round carries no result, and a tourney file's points, title, roster and rounds
//   (renames applied) come back the same through the tourney file's writer.
// A difference is reported and aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "formats.h"
#include "history.h"
#include "io/tourney_file.h"

namespace {

using vandrel::tourney::EarlierRound;
using vandrel::tourney::Format;
using vandrel::tourney::FormatPointScheme;
using vandrel::tourney::History;
using vandrel::tourney::kNoName;
using vandrel::tourney::Match;
using vandrel::tourney::NameStore;
using vandrel::tourney::Pairings;
using vandrel::tourney::ParsePointScheme;
using vandrel::tourney::PointScheme;
using vandrel::tourney::Reading;
using vandrel::tourney::Result;
using vandrel::tourney::StringSink;
using vandrel::tourney::TourneyInfo;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// Whether two readings, each of its own history, read alike.
bool SameReading(const Reading& a, const NameStore& aNames, const Reading& b,
                 const NameStore& bNames) {
    return aNames[a.host] == bNames[b.host] && aNames[a.guest] == bNames[b.guest] &&
           a.needsHost == b.needsHost && a.result == b.result && a.sameRecord == b.sameRecord;
}

// The round as the writers take it, when it reads one way and its free round, if any, is
// its last record: the shape that the writers write.
bool AsPairings(const EarlierRound& round, const NameStore& names, Pairings& pairings) {
    std::vector<Match> matches;
    std::vector<Result> results;
    std::string_view free;
    for (std::size_t i = 0; i < round.readings.size(); ++i) {
        const Reading& reading = round.readings[i];
        if (reading.sameRecord ||
            (i + 1 < round.readings.size() && round.readings[i + 1].sameRecord)) {
            return false;
        }
        if (reading.guest == kNoName) {
            if (i + 1 != round.readings.size()) {
                return false;
            }
            free = names[reading.host];
        } else {
            matches.push_back({names[reading.host], names[reading.guest], reading.needsHost});
            results.push_back(reading.result);
        }
    }
    pairings = Pairings(std::move(matches), free, round.seed.value_or(0), 0);
    pairings.SetResults(std::move(results));
    return true;
}

// Whether the round writes and reads back; its json in `json`.
bool CheckRoundTrip(const EarlierRound& round, const NameStore& names, std::string& json) {
    Pairings pairings;
    if (!AsPairings(round, names, pairings)) {
        return false;
    }
    for (const Format format : {Format::kJson, Format::kCsv}) {
        StringSink written;
        WriteRound(format, pairings, "\n", written);
        History again;
        if (const std::string error = ReadRounds(written.text, again); !error.empty()) {
            Fail("a written round is refused: " + error + "\n" + written.text);
        }
        if (again.rounds.size() != 1 || again.rounds[0].readings.size() != round.readings.size()) {
            Fail("a written round reads back with other records:\n" + written.text);
        }
        for (std::size_t i = 0; i < round.readings.size(); ++i) {
            if (!SameReading(again.rounds[0].readings[i], again.names, round.readings[i], names)) {
                Fail("record " + std::to_string(i + 1) + " reads back otherwise:\n" + written.text);
            }
        }
        if (format == Format::kJson) {
            json = std::move(written.text);
        }
    }
    return true;
}

// The file as the tourney writer writes it, from what was read: the rounds hold the
// renamed names already, so the renames find nobody to rename the second time.
void CheckTourneyRoundTrip(const History& history, const std::vector<std::string>& jsons) {
    const TourneyInfo info{history.name, history.points.value_or(PointScheme{}), history.renames,
                           history.playoffs};
    StringSink written;
    WriteTourney(info, history.roster, jsons, written);
    History again;
    if (const std::string error = ReadRounds(written.text, again); !error.empty()) {
        Fail("a written tourney file is refused: " + error + "\n" + written.text);
    }
    bool same = again.roster == history.roster && again.name == history.name &&
                again.points == info.points && again.renames == history.renames &&
                again.rounds.size() == history.rounds.size();
    for (std::size_t k = 0; same && k < history.rounds.size(); ++k) {
        const std::vector<Reading>& read = again.rounds[k].readings;
        const std::vector<Reading>& before = history.rounds[k].readings;
        same = read.size() == before.size();
        for (std::size_t i = 0; same && i < read.size(); ++i) {
            same = SameReading(read[i], again.names, before[i], history.names);
        }
    }
    if (!same) {
        Fail("a written tourney file reads back otherwise:\n" + written.text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    History history;
    if (!ReadRounds(text, history).empty()) {
        if (!history.rounds.empty() || !history.roster.empty()) {
            Fail("a refused text added rounds");
        }
        return 0;
    }
    std::vector<std::string> jsons;
    bool everyRoundWrites = true;
    const NameStore& names = history.names;
    for (const EarlierRound& round : history.rounds) {
        std::set<std::string_view> named;
        if (!round.readings.empty() && round.readings.front().sameRecord) {
            Fail("a record with no first reading");
        }
        for (const auto record : round.Records()) {
            if (record.size() == 1 &&
                (!named.insert(names[record[0].host]).second ||
                 (record[0].guest != kNoName && !named.insert(names[record[0].guest]).second))) {
                Fail("a round names a player twice: " + std::string(names[record[0].host]));
            }
            for (const Reading& reading : record) {
                if (names[reading.host].empty()) {
                    Fail("a reading without a host");
                }
                if ((reading.guest == kNoName) != names[reading.guest].empty()) {
                    Fail("a name store that spells a name as empty, or the empty name otherwise");
                }
                if (reading.guest == kNoName && reading.result != Result::kNone) {
                    Fail("a free round with a result");
                }
            }
        }
        std::string json;
        // The tourney file's reader tells rounds apart by their seeds: a round without one
        // would be written with seed 0.
        everyRoundWrites = CheckRoundTrip(round, names, json) && round.seed && everyRoundWrites;
        jsons.push_back(std::move(json));
    }
    if (history.points) {
        if (ParsePointScheme(FormatPointScheme(*history.points)) != history.points) {
            Fail("points that read back otherwise: " + FormatPointScheme(*history.points));
        }
    }
    if (everyRoundWrites && (!history.roster.empty() || history.points)) {
        CheckTourneyRoundTrip(history, jsons);
    }
    return 0;
}
