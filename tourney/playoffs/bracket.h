#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The shape of a playoff bracket, before anyone plays: which games there are, where each
// game's two players come from and in which playoff round it is played. Single
// elimination, or double elimination with a losers' bracket and a grand final.
//
// Seeds count from 1 (seed 1 is the best of the cut). A bracket has room for P players, P
// the smallest power of two not below the field N; the seeds above N are empty places, so
// that the best P - N seeds go through the first round without a game.
namespace vandrel::tourney::playoffs {

enum class Elimination : std::uint8_t { kSingle, kDouble };

struct Options {
    Elimination elimination = Elimination::kSingle;
    bool thirdPlace = false;        // single elimination: a game between the semifinal losers
    bool singleGrandFinal = false;  // double elimination: no second game after a first won
                                    // by the losers' bracket's winner

    friend bool operator==(const Options&, const Options&) = default;
};

// The playoffs a tourney chose: the cut (the players who go on) and the bracket's options.
struct Setup {
    std::size_t cut = 0;
    Options options;

    friend bool operator==(const Setup&, const Setup&) = default;
};

// The part of the bracket a game belongs to.
enum class Part : std::uint8_t {
    kWinners,     // single elimination has no other part but kThirdPlace
    kLosers,      // a player's second loss there ends their playoffs
    kGrandFinal,  // the two brackets' winners
    kReset,       // the grand final's second game, played only when the losers' side won the first
    kThirdPlace,
};

// Where a game stands in the bracket: its part, the round within the part and the game
// within the round, both from 1 (the grand final, its reset and the third-place game are
// round 1, game 1).
struct Position {
    Part part = Part::kWinners;
    std::uint32_t round = 1;
    std::uint32_t game = 1;

    friend bool operator==(const Position&, const Position&) = default;
};

// "W1-3" (the third game of the winners' first round), "L2-1", "GF", "GF2", "3P": how the
// json round names a position, and how it is read back.
std::string PositionLabel(const Position& position);
bool ParsePositionLabel(std::string_view label, Position& position);

// Where one of a game's players comes from: a seed (an empty place when above the
// field), or the winner or loser of an earlier game (an index into Bracket::games).
struct Feed {
    enum class Kind : std::uint8_t { kSeed, kWinnerOf, kLoserOf };
    Kind kind = Kind::kSeed;
    std::uint32_t value = 0;
};

struct BracketGame {
    Position position;
    Feed top;
    Feed bottom;
    std::uint32_t playRound = 1;  // the playoff round (from 1) in which it is played
};

struct Bracket {
    std::size_t field = 0;  // N, the players cut in
    std::size_t size = 0;   // P
    Options options;
    // By playoff round; within a round the winners' games first, then the losers', each in
    // bracket order. A game's feeds name only games of earlier rounds.
    std::vector<BracketGame> games;
    std::uint32_t rounds = 0;  // playoff rounds, the reset's counted
};

// The seeds in bracket order for a bracket of `size` places (a power of two, at least 2):
// the first round pairs the first two, the next two, and so on. 1 8 4 5 2 7 3 6 for eight:
// every seed s meets size + 1 - s first, and the two halves of every part of the bracket
// hold seeds as evenly as they can, so that seeds 1 and 2 can meet only in the final,
// seeds 1 to 4 only from the semifinals on. Built by doubling: each seed s of the order
// for size / 2 is followed by size + 1 - s. Cost O(size).
std::vector<std::uint32_t> SeedOrder(std::size_t size);

// The bracket for `field` players (at least 2). Cost O(field).
//
// Double elimination (P = 2^k places, k >= 2): winners' rounds W1..Wk in playoff rounds
// 1..k; the losers' rounds L1..L(2k-2) in playoff rounds 2..2k-1: L1 pairs the losers of
// W1 game by game, each even round L(2j-2) takes the losers of Wj against the winners of
// the round before, and each odd round after L1 pairs winners of the round before. The
// loser of Wj game g drops in beside the survivors of the part of the bracket that fed
// Wj game g ^ 1 (the game its winner meets next), where they never played, so that the
// losers' bracket repeats a pairing only in its final, and seeds 1 and 2 can meet there no
// earlier than in the winners' final. Then the grand final in round 2k and its reset in
// round 2k+1. With two players (k = 1) there is no losers' bracket: the loser of the one
// winners' game meets the winner again in the grand final.
Bracket BuildBracket(std::size_t field, const Options& options);

}  // namespace vandrel::tourney::playoffs
