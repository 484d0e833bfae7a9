#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "draw.h"
#include "result.h"

// A round's pairings as every front end shows them: the matches, host first, and the free
// round; the texts are views into the engine's lists.
namespace vandrel::tourney {

using Match = draw::Match;

// Seeds are the 32-bit numbers the engine's generator takes; every front end offers them all.
inline constexpr std::uint32_t kMaxSeed = std::numeric_limits<std::uint32_t>::max();

class Pairings {
public:
    Pairings() = default;
    // A round built outside the engine's draw; the texts stay the caller's.
    Pairings(std::vector<Match> matches, std::string_view freeRound, std::uint32_t seed,
             std::size_t rosterSize);
    // The engine's draw, read through its lists: valid until the next Generate.
    static Pairings FromEngine(std::uint32_t seed, std::size_t rosterSize);

    [[nodiscard]] std::size_t MatchCount() const;
    [[nodiscard]] Match MatchAt(std::size_t k) const;
    // The player who gets the free round, or an empty text when the count is even.
    [[nodiscard]] std::string_view FreeRound() const;
    [[nodiscard]] std::uint32_t Seed() const { return seed_; }
    [[nodiscard]] std::size_t RosterSize() const { return rosterSize_; }

    // The results of the matches, by match; a round just drawn has none (every kNone).
    void SetResults(std::vector<Result> results) { results_ = std::move(results); }
    [[nodiscard]] Result ResultAt(std::size_t k) const {
        return k < results_.size() ? results_[k] : Result::kNone;
    }

private:
    // A draw of a million names has half a million matches: the engine's draw is read in
    // place rather than copied into `matches_`.
    bool fromEngine_ = false;
    std::vector<Match> matches_;
    std::string_view freeRound_;
    std::vector<Result> results_;
    std::uint32_t seed_ = 0;
    std::size_t rosterSize_ = 0;
};

}  // namespace vandrel::tourney
