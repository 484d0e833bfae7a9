#include "io/round_checks.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "messages.h"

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
                error = "the round names '" + messages::ShownName(names[name]) + "' twice";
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

std::string NoPairsIn(std::span<const EarlierRound> read) {
    if (read.empty()) {
        return "it holds no rounds";
    }
    for (std::size_t k = 0; k < read.size(); ++k) {
        if (read[k].readings.empty()) {
            const std::string where =
                read.size() == 1 ? "" : "round " + std::to_string(k + 1) + ": ";
            return where + std::string(messages::kNoPairs);
        }
    }
    return {};
}

namespace {

// A round's readings in one order, results aside: equal for two rounds with the same pairs.
using PairsKey = std::vector<std::tuple<NameRef, NameRef, bool>>;

PairsKey KeyOf(const EarlierRound& round) {
    PairsKey key;
    key.reserve(round.readings.size());
    for (const Reading& reading : round.readings) {
        key.emplace_back(reading.host, reading.guest, reading.needsHost);
    }
    std::sort(key.begin(), key.end());
    return key;
}

// The same for two rounds with the same pairs, whatever their order, in O(n) and no memory:
// rounds of millions of pairs are sorted only when their fingerprints match. The sum of
// each reading mixed by splitmix64's finalizer (Steele, Lea and Flood, 2014).
std::uint64_t Fingerprint(const EarlierRound& round) {
    std::uint64_t sum = round.readings.size();
    for (const Reading& reading : round.readings) {
        std::uint64_t x = ((std::uint64_t{reading.host} << 32) | reading.guest) ^
                          (reading.needsHost ? 0x9E3779B97F4A7C15ULL : 0);
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
        sum += x ^ (x >> 31);
    }
    return sum;
}

}  // namespace

std::string SamePairsTwice(std::span<const EarlierRound> read,
                           std::span<const EarlierRound> before) {
    std::vector<const EarlierRound*> rounds;
    for (const std::span<const EarlierRound> part : {before, read}) {
        for (const EarlierRound& round : part) {
            rounds.push_back(&round);
        }
    }
    std::vector<std::uint64_t> fingerprints;
    fingerprints.reserve(rounds.size());
    for (const EarlierRound* round : rounds) {
        fingerprints.push_back(Fingerprint(*round));
    }
    for (std::size_t k = before.size(); k < rounds.size(); ++k) {
        for (std::size_t other = 0; other < k; ++other) {
            const EarlierRound& round = *rounds[k];
            const EarlierRound& earlier = *rounds[other];
            // Two rounds without seeds may pair alike (a small tourney that repeats a
            // round); a round and its export as csv or text, only one of them seeded, do
            // too, and are one round.
            const bool seeded = round.seed.has_value() && earlier.seed.has_value();
            const bool unseeded = !round.seed.has_value() && !earlier.seed.has_value();
            if (unseeded || (seeded && round.seed != earlier.seed) ||
                fingerprints[k] != fingerprints[other] || KeyOf(round) != KeyOf(earlier)) {
                continue;
            }
            return round.place + " is " + earlier.place + " again (" +
                   (seeded ? "the same seed and pairs"
                           : "the same pairs, and no seed to tell them apart") +
                   "): each round counts once";
        }
    }
    return {};
}

std::string OutOfOrder(std::span<const EarlierRound> rounds) {
    // How many of a round's pairs lack a result, and how many pairs it has.
    const auto unplayed = [](const EarlierRound& round) {
        std::pair<std::size_t, std::size_t> counts{0, 0};
        for (const Record record : round.Records()) {
            if (record.front().guest == kNoName) {
                continue;
            }
            ++counts.second;
            counts.first += std::all_of(record.begin(), record.end(),
                                        [](const Reading& r) { return r.result == Result::kNone; });
        }
        return counts;
    };
    for (std::size_t k = 0; k < rounds.size(); ++k) {
        if (!rounds[k].carriesResults || unplayed(rounds[k]).first == 0) {
            continue;
        }
        for (std::size_t later = rounds.size(); later-- > k + 1;) {
            const auto [without, pairs] = unplayed(rounds[later]);
            if (rounds[later].carriesResults && pairs > 0 && without == 0) {
                return messages::PlayedAfterUnplayed(rounds[k].place, rounds[later].place);
            }
        }
    }
    return {};
}

}  // namespace vandrel::tourney
