#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "points.h"

// The tie-breaks that order players equal on points, each one figure per player. Every
// definition, example and rule for unplayed rounds is in docs/tiebreaks.md.
//
// Unplayed rounds: a free round earns its points and is no game, so it gives no opponent to
// any tie-break; the figures that count rounds (omw, sos) count it as a round the player
// took part in, and gw counts it as a game won 2-0. A round the player sat out earns
// nothing and counts nowhere. A pair without a result is no game.
namespace vandrel::tourney {

enum class Tiebreak : std::uint8_t {
    kBuchholz,
    kBuchholzCut1,
    kBuchholzMedian,
    kSonnebornBerger,
    kWins,
    kDirectEncounter,
    kProgressive,
    kKoya,
    kOmw,
    kGw,
    kOgw,
    kSos,
    kEsos,
};
inline constexpr std::size_t kTiebreakCount = 13;

// How a figure is held and written.
enum class FigureKind : std::uint8_t {
    kPoints,  // exact, in quarters of a point (Points::Quarters), written as Decimal writes it
    kCount,   // a whole number
    kRatio,   // in ten-thousandths, written with four decimals: "0.6111"
};

struct TiebreakInfo {
    Tiebreak tiebreak;
    std::string_view name;     // as --tiebreaks and the tourney file name it: "buchholz-cut1"
    std::string_view heading;  // the text column's heading: "Buchholz cut 1"
    std::string_view key;      // the csv column and json member: "buchholz_cut1"
    FigureKind kind;
};

const TiebreakInfo& Describe(Tiebreak tiebreak);

// The order when the organiser names none, as it always was.
inline constexpr std::array<Tiebreak, 3> kDefaultTiebreaks = {
    Tiebreak::kBuchholz, Tiebreak::kSonnebornBerger, Tiebreak::kWins};

// The organiser's order, and the points a preset plays by unless others are given.
struct TiebreakChoice {
    std::vector<Tiebreak> order;
    std::optional<PointScheme> points;

    friend bool operator==(const TiebreakChoice&, const TiebreakChoice&) = default;
};

// A preset's name ("chess", "cards", "sos") or tie-break names joined by commas
// ("buchholz-cut1,wins"); each name at most once. Absent: `error` says why (a message).
struct ParsedTiebreaks {
    std::optional<TiebreakChoice> choice;
    std::string error;
};
ParsedTiebreaks ParseTiebreaks(std::string_view text);
// The names joined by commas, as ParseTiebreaks reads them back.
std::string FormatTiebreaks(std::span<const Tiebreak> order);

// A figure as every format writes it.
std::string FigureText(FigureKind kind, std::int64_t figure);

// How one game went for one of its players.
enum class Outcome : std::uint8_t { kWin, kDraw, kLoss };

// A game as one of its players saw it. Without game scores a match counts as 2-0, 1-1 or
// 0-2 in games.
struct FieldGame {
    std::uint32_t opponent = 0;  // a player of the field
    Outcome outcome = Outcome::kLoss;
    std::uint8_t gamesWon = 0;
    std::uint8_t gamesLost = 0;
    std::uint8_t gamesDrawn = 0;
};

struct FieldPlayer {
    Points points;       // every game and free round counted
    Points progressive;  // the running score after each round, summed
    std::uint32_t freeRounds = 0;
};

// What the tie-breaks read: every player's totals and games, the games of player p at
// games[firstGame[p]] to games[firstGame[p + 1]] (every game with a result, both sides).
struct Field {
    PointScheme points;
    std::size_t rounds = 0;  // of the tourney, whatever each player took part in
    std::vector<FieldPlayer> players;
    std::vector<std::size_t> firstGame;
    std::vector<FieldGame> games;

    [[nodiscard]] std::span<const FieldGame> GamesOf(std::size_t player) const {
        return std::span<const FieldGame>(games).subspan(firstGame[player],
                                                         firstGame[player + 1] - firstGame[player]);
    }
    // What `game` earned its player under the scheme.
    [[nodiscard]] Points Scored(const FieldGame& game) const;
};

// The figure of every player of `field`, in `tiebreak`'s kind. Direct encounter depends on
// who is tied, not on the player alone: DirectEncounter gives it, and this gives zeros.
std::vector<std::int64_t> TiebreakColumn(Tiebreak tiebreak, const Field& field);

// The points each of `tied` (players of `field`) scored in the games among them, when
// every two of them have met; absent when two have not, and they stay equal.
std::optional<std::vector<Points>> DirectEncounter(const Field& field,
                                                   std::span<const std::size_t> tied);

}  // namespace vandrel::tourney
