/*
 * Turns a parsed json round into readings, seed and playoff data. ReadJsonRound takes the pairs
 * first, then the free round, the seed and the stage, and stops at the first thing it refuses,
 * with what it added before left in `round` and `names`. The helpers test Absent() before kind()
 * or Text(), since an absent value has no node to read; that order must stay.
 */
#include "io/json_round.h"

#include <cstdint>
#include <optional>
#include <span>

#include "io/playoff_setup.h"
#include "pairings.h"
#include "result.h"

namespace vandrel::tourney {
namespace {

// The seed of a json round: digits only, within a seed's range; else none, which a round
// that does not say how it was drawn is as well.
std::optional<std::uint32_t> SeedOf(const Json& seed) {
    const std::string text =
        seed.Absent() || seed.kind() != Json::Kind::kNumber ? std::string() : seed.Text();
    // Ten digits make at most 9999999999, which 64 bits hold, so the comparison with kMaxSeed
    // below sees the true value. A sign, a point or an exponent, as in 1e3, gives no seed rather
    // than an error.
    if (text.empty() || text.size() > 10 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char digit : text) {
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    if (value > kMaxSeed) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// A pair's "result": "host", "guest", "draw", null or absent.
std::optional<Result> JsonResult(const Json& result) {
    if (result.Absent() || result.kind() == Json::Kind::kNull) {
        return Result::kNone;
    }
    // Any other kind becomes the empty word and is refused with it. Only null or a missing member
    // means no result here, whereas csv uses an empty field. The word is not lowered first, as
    // csv's is.
    const std::string word = result.kind() == Json::Kind::kString ? result.Text() : std::string();
    if (word.empty()) {
        return std::nullopt;
    }
    return ParseResult(word);
}

// A string's value; "" when `value` is absent or no string.
std::string NameIn(const Json& value) {
    return !value.Absent() && value.kind() == Json::Kind::kString ? value.Text() : std::string();
}

// "stage": "playoff" (absent: a Swiss round), and the playoff round's "playoffs".
std::string ReadStage(const Json& root, EarlierRound& round) {
    const Json stage = root.Member("stage");
    if (stage.Absent()) {
        return {};
    }
    if (stage.kind() != Json::Kind::kString || stage.Text() != "playoff") {
        return "expected \"stage\" as \"playoff\"";
    }
    // Reached only for a playoff round: without a "stage", a "playoffs" member is not looked at. A
    // playoff round may lack its setup, and `round.setup` then stays empty.
    round.playoff = true;
    if (const Json setup = root.Member("playoffs"); !setup.Absent()) {
        return ReadPlayoffsObject(setup, round.setup.emplace());
    }
    return {};
}

}  // namespace

std::string ReadJsonRound(const Json& root, NameStore& names, EarlierRound& round) {
    const Json pairs = root.Member("pairs");
    const Json free = root.Member("free_round");
    // Member gives absent values for a root that is no object, so the lookups above need no check
    // before them.
    if (root.kind() != Json::Kind::kObject || pairs.Absent() ||
        pairs.kind() != Json::Kind::kArray) {
        return "expected an object with \"pairs\": [...]";
    }
    // One more than the pairs, for the free round.
    round.readings.reserve(pairs.Count() + 1);
    for (const Json pair : pairs.Items()) {
        const std::string hostName = NameIn(pair.Member("host"));
        const std::string guestName = NameIn(pair.Member("guest"));
        const Json needsHost = pair.Member("needs_host");
        // An empty name, a name that is no string and a pair that is no object all arrive here as
        // "".
        if (hostName.empty() || guestName.empty()) {
            return "expected each pair as {\"host\": \"...\", \"guest\": \"...\"}";
        }
        if (!needsHost.Absent() && needsHost.kind() != Json::Kind::kBool) {
            return "expected \"needs_host\" as true or false";
        }
        const std::optional<Result> result = JsonResult(pair.Member("result"));
        if (!result) {
            return "expected \"result\" as \"host\", \"guest\", \"draw\" or null";
        }
        const Json walkover = pair.Member("walkover");
        if (!walkover.Absent() && walkover.kind() != Json::Kind::kBool) {
            return "expected \"walkover\" as true or false";
        }
        Reading reading{names.Add(hostName), names.Add(guestName),
                        !needsHost.Absent() && needsHost.Text() == "true", *result};
        reading.walkover = !walkover.Absent() && walkover.Text() == "true";
        round.AddRecord(std::span(&reading, 1));
    }
    const std::string freeName = NameIn(free);
    if (!freeName.empty()) {
        const Reading reading{names.Add(freeName), kNoName, false};
        round.AddRecord(std::span(&reading, 1));
    } else if (!free.Absent() && free.kind() != Json::Kind::kNull) {
        return "expected \"free_round\" as a name or null";
    }
    // A seed that SeedOf cannot use is dropped without a message, and the round is still read.
    round.seed = SeedOf(root.Member("seed"));
    return ReadStage(root, round);
}

}  // namespace vandrel::tourney
