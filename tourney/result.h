#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The result of a pair of an earlier round.
namespace vandrel::tourney {

enum class Result : std::uint8_t {
    kNone,   // not played yet: it counts for nothing
    kHost,   // the host won
    kGuest,  // the guest won
    kDraw,
};

// "host", "guest", "draw"; "" for kNone: the word csv and json write.
constexpr std::string_view ResultWord(Result result) {
    switch (result) {
        case Result::kHost:
            return "host";
        case Result::kGuest:
            return "guest";
        case Result::kDraw:
            return "draw";
        case Result::kNone:
            break;
    }
    return {};
}

// The word back: "" is kNone; anything else but the three words is nothing.
constexpr std::optional<Result> ParseResult(std::string_view word) {
    for (const Result result : {Result::kNone, Result::kHost, Result::kGuest, Result::kDraw}) {
        if (word == ResultWord(result)) {
            return result;
        }
    }
    return std::nullopt;
}

}  // namespace vandrel::tourney
