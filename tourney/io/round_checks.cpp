#include "io/round_checks.h"

namespace vandrel::tourney {

std::string Source(std::string_view source) {
    return source.empty() ? std::string("an earlier file") : std::string(source);
}

std::string NamedTwice(const EarlierRound& round, const NameStore& names, NameFlags& named) {
    named.Fit(names);
    std::string error;
    for (const Record record : round.Records()) {
        if (record.size() != 1) {
            continue;
        }
        for (const NameRef name : {record.front().host, record.front().guest}) {
            if (name != kNoName && named.Test(name) && error.empty()) {
                error = "the round names '" + std::string(names[name]) + "' twice";
            }
            named.Set(name);
        }
    }
    for (const Reading& reading : round.readings) {
        named.Clear(reading.host);
        named.Clear(reading.guest);
    }
    return error;
}

// Rounds are few: each is set against those before it.
// Rounds are few: each is set against those before it.
std::string SameRoundTwice(std::span<const EarlierRound> read,
                           std::span<const EarlierRound> before) {
    const auto same = [](const EarlierRound& round, const EarlierRound& earlier) {
        return round.seed.has_value() && round.seed == earlier.seed &&
               round.readings == earlier.readings;
    };
    for (std::size_t k = 0; k < read.size(); ++k) {
        for (const std::span<const EarlierRound> earlier : {before, read.first(k)}) {
            for (const EarlierRound& other : earlier) {
                if (same(read[k], other)) {
                    return read[k].place + " is " + other.place +
                           " again (the same seed and pairs): each round counts once";
                }
            }
        }
    }
    return {};
}

}  // namespace vandrel::tourney
