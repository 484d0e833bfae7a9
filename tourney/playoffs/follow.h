#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bracket.h"
#include "result.h"

// A bracket followed through the playoff rounds played so far: what the games gave, the
// next round or the end, and the places. Everything is by seed; names only come in with
// the rounds read back, and go out in messages.
namespace vandrel::tourney::playoffs {

using Seed = std::uint32_t;  // from 1; kNoSeed is an empty place
inline constexpr Seed kNoSeed = 0;

// A player of the playoffs, by seed: entrants[0] is seed 1.
struct Entrant {
    std::string name;  // as the rounds write it, without the host marker
    bool canHost = true;
    bool withdrawn = false;  // no longer on the roster: their next game is a walkover
};

// A game of a playoff round as it was written and read back: the host named first.
struct PlayedGame {
    std::string host;
    std::string guest;
    Result result = Result::kNone;
    bool walkover = false;  // the loser did not play: they left the playoffs
};

struct PlayedRound {
    std::vector<PlayedGame> games;
    std::string place;  // where it was read, for messages: "'p1.json'"
};

// A game of a playoff round: the host first. A game of a withdrawn player is drawn as a
// walkover, with its result.
struct Game {
    Position position;
    Seed host = kNoSeed;
    Seed guest = kNoSeed;
    bool needsHost = false;  // neither player can host
    Result result = Result::kNone;
    bool walkover = false;
};

struct Round {
    std::uint32_t number = 0;  // the playoff round, from 1
    std::vector<Game> games;   // in bracket order
    std::vector<Seed> byes;    // who goes through a game of this round without playing, by seed
};

// How far a player got.
struct Reached {
    Part part = Part::kWinners;  // kWinners for single elimination
    std::uint32_t round = 0;     // the round of `part` in which the player went out
    bool champion = false;
    bool thirdPlace = false;  // won the third-place game
    bool inPlay = false;      // not out yet
};

struct Place {
    Seed seed = kNoSeed;
    std::size_t place = 0;  // from 1; players who went out in the same round share it
    Reached reached;
};

struct Progress {
    // Why the rounds do not follow the bracket (a pair it does not hold, a game it holds
    // that is missing, a draw, a result missing from an earlier round), or "".
    std::string refusal;
    std::vector<Round> played;  // the rounds read back, by the bracket, with their results
    std::optional<Round> next;  // the next round, when every game before it has a result
    // Games of the latest round read back without a result, "Ann vs. Bob": the next round
    // waits for them.
    std::vector<std::string> missing;
    bool over = false;  // the champion is known
    // Every entrant, by place and then by seed; the players still in share place 1.
    std::vector<Place> places;
};

// Follows `bracket` with its `entrants` (bracket.field of them) through `rounds`: each
// round's games must be the games the bracket holds for it, in any order, host and guest
// either way round. A game without a result whose player withdrew is a walkover against
// them (both withdrawn: against the lower seed). Cost O(games of the bracket + games read).
Progress Follow(const Bracket& bracket, std::span<const Entrant> entrants,
                std::span<const PlayedRound> rounds);

// The words of how far a player got, as the standings write them: "champion", "final",
// "third place", "semifinal", "quarterfinal", "round of 16", "grand final", "losers' final",
// "losers' round 3", "in play".
std::string ReachedWords(const Bracket& bracket, const Reached& reached);

}  // namespace vandrel::tourney::playoffs
