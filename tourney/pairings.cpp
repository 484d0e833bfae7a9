/*
 * Answers for a round from one of two sources, chosen by fromEngine_: the engine's lists, read
 * afresh at each call, or the matches and free round stored in the object.
 */
#include "pairings.h"

#include <utility>

namespace vandrel::tourney {

Pairings::Pairings(std::vector<Match> matches, std::string_view freeRound, std::uint32_t seed,
                   std::size_t rosterSize)
    : matches_(std::move(matches)), freeRound_(freeRound), seed_(seed), rosterSize_(rosterSize) {}

Pairings Pairings::FromEngine(std::uint32_t seed, std::size_t rosterSize) {
    Pairings pairings;
    pairings.fromEngine_ = true;
    pairings.seed_ = seed;
    pairings.rosterSize_ = rosterSize;
    return pairings;
}

std::size_t Pairings::MatchCount() const {
    return fromEngine_ ? draw::MatchCount() : matches_.size();
}

// k must be below MatchCount(): the stored matches are indexed without a check, unlike in
// ResultAt.
Match Pairings::MatchAt(std::size_t k) const {
    return fromEngine_ ? draw::MatchAt(k) : matches_[k];
}

std::string_view Pairings::FreeRound() const {
    return fromEngine_ ? draw::FreeRoundPlayer() : freeRound_;
}

}  // namespace vandrel::tourney
