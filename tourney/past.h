#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history.h"
#include "messages.h"
#include "rounds.h"

// The earlier rounds read against a roster: who met whom, who hosted, who sat out, as
// positions in the roster, for the round builder, which knows no names.
namespace vandrel::tourney {

using pairing::Round;
using pairing::RoundPair;

// A player of the roster: the name without its host marker, and whether they can host.
struct RosterPlayer {
    std::string_view name;
    bool canHost = true;
};

struct PastRounds {
    pairing::Past past;
    // Names in the earlier rounds that are not on the roster: the first few in the order
    // first met (those messages::NamesOffRoster lists), and how many there are (each counted once);
    // and whether any name of the earlier rounds is on it at all.
    std::vector<std::string> namesOffRoster;
    std::size_t namesOffRosterCount = 0;
    bool anyNameOnRoster = false;
};

PastRounds ReadPast(std::span<const RosterPlayer> roster, const History& history);

struct NextRoundResult {
    // False when no round keeps the rules (and allowRepeats is off): `round` is then the
    // best round, with repeats, and its counts say what it would repeat.
    bool found = false;
    bool bestByScore = true;  // as pairing::NextRoundResult's
    Round round;
    std::optional<std::size_t> extraNeedHost;  // as pairing::NextRoundResult's
    std::vector<std::string> namesOffRoster;   // as PastRounds'
    std::size_t namesOffRosterCount = 0;
    bool anyNameOnRoster = false;
};

// The next round for `roster` (positions are indices into it) after the rounds of
// `history`: pairing::NextRound on what ReadPast reads.
NextRoundResult NextRound(std::span<const RosterPlayer> roster, const History& history,
                          std::uint32_t seed, const pairing::RoundRules& rules);
NextRoundResult NextRound(std::span<const RosterPlayer> roster, const History& history,
                          std::uint32_t seed, bool allowRepeats);

}  // namespace vandrel::tourney
