#pragma once

#include <sstream>
#include <string>

// A later round as one JSON object, for the oracles' drivers and the benchmarks: pairs
// [host, guest, needs a host] by position, the free round, what it repeats, and how many
// more pairs would need a host to repeat nothing. `Result` is pairing::NextRoundResult or
// tourney::NextRoundResult, which tell the same of a round.
namespace vandrel::testing {

template <class Result>
std::string RoundJson(const Result& result, bool allowRepeats) {
    std::ostringstream out;
    out << "{\"allow_repeats\":" << (allowRepeats ? "true" : "false")
        << ",\"found\":" << (result.found ? "true" : "false") << ",\"pairs\":[";
    const auto& round = result.round;
    for (std::size_t i = 0; i < round.pairs.size(); ++i) {
        const auto& pair = round.pairs[i];
        out << (i == 0 ? "" : ",") << "[" << pair.host << "," << pair.guest << ","
            << (pair.needsHost ? "true" : "false") << "]";
    }
    out << "],\"free\":";
    if (round.freeRound) {
        out << *round.freeRound;
    } else {
        out << "null";
    }
    out << ",\"repeated_pairs\":" << round.repeatedPairs
        << ",\"repeated_free_rounds\":" << round.repeatedFreeRounds << ",\"extra_need_host\":";
    if (result.extraNeedHost) {
        out << *result.extraNeedHost;
    } else {
        out << "null";
    }
    out << "}";
    return out.str();
}

}  // namespace vandrel::testing
