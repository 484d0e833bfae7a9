#include "standings/tiebreaks.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "messages.h"

namespace vandrel::tourney {
namespace {

constexpr std::array<TiebreakInfo, kTiebreakCount> kTiebreaks = {{
    {Tiebreak::kBuchholz, "buchholz", "Buchholz", "buchholz", FigureKind::kPoints},
    {Tiebreak::kBuchholzCut1, "buchholz-cut1", "Buchholz cut 1", "buchholz_cut1",
     FigureKind::kPoints},
    {Tiebreak::kBuchholzMedian, "buchholz-median", "Buchholz median", "buchholz_median",
     FigureKind::kPoints},
    {Tiebreak::kSonnebornBerger, "sonneborn-berger", "Sonneborn-Berger", "sonneborn_berger",
     FigureKind::kPoints},
    {Tiebreak::kWins, "wins", "Wins", "wins", FigureKind::kCount},
    {Tiebreak::kDirectEncounter, "direct-encounter", "Direct encounter", "direct_encounter",
     FigureKind::kPoints},
    {Tiebreak::kProgressive, "progressive", "Progressive", "progressive", FigureKind::kPoints},
    {Tiebreak::kKoya, "koya", "Koya", "koya", FigureKind::kPoints},
    {Tiebreak::kOmw, "omw", "OMW", "omw", FigureKind::kRatio},
    {Tiebreak::kGw, "gw", "GW", "gw", FigureKind::kRatio},
    {Tiebreak::kOgw, "ogw", "OGW", "ogw", FigureKind::kRatio},
    {Tiebreak::kSos, "sos", "SOS", "sos", FigureKind::kRatio},
    {Tiebreak::kEsos, "esos", "ESOS", "esos", FigureKind::kRatio},
}};

struct Preset {
    std::string_view name;
    std::vector<Tiebreak> order;
    std::optional<PointScheme> points;
};

// The usual orders of three communities: a chess club's (FIDE's list with cut-1 first), a
// card game's (Magic: The Gathering's tournament rules, Appendix C), and strength of
// schedule, as board and miniature game leagues rank. The last two count a win 3.
std::vector<Preset> Presets() {
    const PointScheme threeForAWin = *ParsePointScheme("3,1,0,3");
    return {
        {"chess",
         {Tiebreak::kBuchholzCut1, Tiebreak::kBuchholz, Tiebreak::kSonnebornBerger,
          Tiebreak::kDirectEncounter, Tiebreak::kWins},
         std::nullopt},
        {"cards", {Tiebreak::kOmw, Tiebreak::kGw, Tiebreak::kOgw}, threeForAWin},
        {"sos", {Tiebreak::kSos, Tiebreak::kEsos}, threeForAWin},
    };
}

std::optional<Tiebreak> Named(std::string_view name) {
    for (const TiebreakInfo& info : kTiebreaks) {
        if (info.name == name) {
            return info.tiebreak;
        }
    }
    return std::nullopt;
}

// Every name and preset, for a message: "buchholz, ..., esos; the presets chess, cards, sos".
std::string Known() {
    std::string known;
    for (const TiebreakInfo& info : kTiebreaks) {
        known += known.empty() ? "" : ", ";
        known += info.name;
    }
    const std::vector<Preset> presets = Presets();
    for (std::size_t k = 0; k < presets.size(); ++k) {
        known += k == 0 ? "; the presets " : ", ";
        known += presets[k].name;
    }
    return known;
}

// Percentages and averages are compared as they are written: two players shown equal are
// equal. A figure that is a half ten-thousandth exactly may come out of the floating point
// a hair below it; the nudge of 1e-9 ten-thousandths rounds it up, as it is exactly. A
// figure is a fraction whose denominator multiplies counts of rounds and games, and one
// that is no half lies at least 1 / (2 x that denominator) from a half: far more than the
// nudge for any denominator below 5e8.
std::int64_t TenThousandths(double value) {
    return static_cast<std::int64_t>(std::floor(value * 10000.0 + 0.5 + 1e-9));
}

double PointsAsNumber(Points points) {
    return static_cast<double>(points.Quarters()) / Points::kQuartersPerPoint;
}

// Rounds a player took part in: games with a result and free rounds.
std::size_t RoundsPlayed(const Field& field, std::size_t player) {
    return field.GamesOf(player).size() + field.players[player].freeRounds;
}

// The mean of `values` (one a player) over the opponents of every game of `player`; 0
// without a game.
double OpponentsMean(const Field& field, std::size_t player, const std::vector<double>& values) {
    const std::span<const FieldGame> games = field.GamesOf(player);
    double sum = 0.0;
    for (const FieldGame& game : games) {
        sum += values[game.opponent];
    }
    return games.empty() ? 0.0 : sum / static_cast<double>(games.size());
}

// The sum of the opponents' points of every game of `player`, without the lowest when
// `cutLowest`, and without the highest too when `cutHighest`; 0 when the player has no
// more opponents than are cut.
Points Buchholz(const Field& field, std::size_t player, bool cutLowest, bool cutHighest) {
    const std::span<const FieldGame> games = field.GamesOf(player);
    Points sum;
    Points lowest;
    Points highest;
    for (std::size_t k = 0; k < games.size(); ++k) {
        const Points theirs = field.players[games[k].opponent].points;
        sum += theirs;
        lowest = k == 0 ? theirs : std::min(lowest, theirs);
        highest = k == 0 ? theirs : std::max(highest, theirs);
    }
    const std::size_t cut = (cutLowest ? 1 : 0) + (cutHighest ? 1 : 0);
    if (games.size() <= cut && cut > 0) {
        return Points();
    }
    return sum - (cutLowest ? lowest : Points()) - (cutHighest ? highest : Points());
}

Points SonnebornBerger(const Field& field, std::size_t player) {
    Points sum;
    for (const FieldGame& game : field.GamesOf(player)) {
        const Points theirs = field.players[game.opponent].points;
        sum += game.outcome == Outcome::kWin    ? theirs
               : game.outcome == Outcome::kDraw ? theirs.Half()
                                                : Points();
    }
    return sum;
}

std::int64_t Wins(const Field& field, std::size_t player) {
    const std::span<const FieldGame> games = field.GamesOf(player);
    return std::count_if(games.begin(), games.end(),
                         [](const FieldGame& game) { return game.outcome == Outcome::kWin; });
}

// The points scored against the opponents who finished with at least half of what the
// tourney's rounds could give: twice their points at least a win for every round.
Points Koya(const Field& field, std::size_t player) {
    const std::int64_t most = field.points.win.Quarters() * static_cast<std::int64_t>(field.rounds);
    Points sum;
    for (const FieldGame& game : field.GamesOf(player)) {
        if (2 * field.players[game.opponent].points.Quarters() >= most) {
            sum += field.Scored(game);
        }
    }
    return sum;
}

// Magic: The Gathering's floor: no percentage counts below a third, rounded to 0.33, so
// that a poor record weighs on nobody's tie-breaks more than that.
constexpr double kPercentageFloor = 0.33;

// The opponent's match points over the points of a win in every round they took part in.
double MatchWinPercentage(const Field& field, std::size_t player) {
    const double most =
        PointsAsNumber(field.points.win) * static_cast<double>(RoundsPlayed(field, player));
    const double share = most > 0.0 ? PointsAsNumber(field.players[player].points) / most : 0.0;
    return std::max(kPercentageFloor, share);
}

// Game points (a game won 3, drawn 1) over 3 for every game; a free round is two games won.
double GameWinPercentage(const Field& field, std::size_t player) {
    std::int64_t gamePoints = 6 * field.players[player].freeRounds;
    std::int64_t games = 2 * field.players[player].freeRounds;
    for (const FieldGame& game : field.GamesOf(player)) {
        gamePoints += 3 * game.gamesWon + game.gamesDrawn;
        games += game.gamesWon + game.gamesLost + game.gamesDrawn;
    }
    const double share = games > 0 ? static_cast<double>(gamePoints) / (3.0 * games) : 0.0;
    return std::max(kPercentageFloor, share);
}

// An opponent's points per round they took part in.
double PointsPerRound(const Field& field, std::size_t player) {
    const std::size_t rounds = RoundsPlayed(field, player);
    return rounds > 0 ? PointsAsNumber(field.players[player].points) / static_cast<double>(rounds)
                      : 0.0;
}

double StrengthOfSchedule(const Field& field, std::size_t player) {
    const std::span<const FieldGame> games = field.GamesOf(player);
    double sum = 0.0;
    for (const FieldGame& game : games) {
        sum += PointsPerRound(field, game.opponent);
    }
    return games.empty() ? 0.0 : sum / static_cast<double>(games.size());
}

std::int64_t BuchholzFigure(const Field& field, std::size_t player) {
    return Buchholz(field, player, false, false).Quarters();
}
std::int64_t Cut1Figure(const Field& field, std::size_t player) {
    return Buchholz(field, player, true, false).Quarters();
}
std::int64_t MedianFigure(const Field& field, std::size_t player) {
    return Buchholz(field, player, true, true).Quarters();
}
std::int64_t SonnebornBergerFigure(const Field& field, std::size_t player) {
    return SonnebornBerger(field, player).Quarters();
}
std::int64_t ProgressiveFigure(const Field& field, std::size_t player) {
    return field.players[player].progressive.Quarters();
}
std::int64_t KoyaFigure(const Field& field, std::size_t player) {
    return Koya(field, player).Quarters();
}

// How a column is worked: an exact figure of each player, or a ratio of each player
// written in ten-thousandths, or the mean of a ratio over each player's opponents. Direct
// encounter has neither.
struct Column {
    std::int64_t (*figure)(const Field&, std::size_t);
    double (*ratio)(const Field&, std::size_t);
    bool overOpponents;
};

// In the order of Tiebreak.
constexpr std::array<Column, kTiebreakCount> kColumns = {{
    {BuchholzFigure, nullptr, false},
    {Cut1Figure, nullptr, false},
    {MedianFigure, nullptr, false},
    {SonnebornBergerFigure, nullptr, false},
    {Wins, nullptr, false},
    {nullptr, nullptr, false},
    {ProgressiveFigure, nullptr, false},
    {KoyaFigure, nullptr, false},
    {nullptr, MatchWinPercentage, true},
    {nullptr, GameWinPercentage, false},
    {nullptr, GameWinPercentage, true},
    {nullptr, StrengthOfSchedule, false},
    {nullptr, StrengthOfSchedule, true},
}};

}  // namespace

const TiebreakInfo& Describe(Tiebreak tiebreak) {
    const TiebreakInfo& info = kTiebreaks[static_cast<std::size_t>(tiebreak)];
    assert(info.tiebreak == tiebreak);
    return info;
}

ParsedTiebreaks ParseTiebreaks(std::string_view text) {
    for (const Preset& preset : Presets()) {
        if (preset.name == text) {
            return {TiebreakChoice{preset.order, preset.points}, {}};
        }
    }
    TiebreakChoice choice;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view name = text.substr(0, comma);
        const std::optional<Tiebreak> tiebreak = Named(name);
        if (!tiebreak) {
            return {std::nullopt, messages::UnknownTiebreak(name, Known())};
        }
        if (std::find(choice.order.begin(), choice.order.end(), *tiebreak) != choice.order.end()) {
            return {std::nullopt, messages::TiebreakTwice(name)};
        }
        choice.order.push_back(*tiebreak);
        if (comma == std::string_view::npos) {
            return {std::move(choice), {}};
        }
        text.remove_prefix(comma + 1);
    }
}

std::string FormatTiebreaks(std::span<const Tiebreak> order) {
    std::string text;
    for (const Tiebreak tiebreak : order) {
        text += text.empty() ? "" : ",";
        text += Describe(tiebreak).name;
    }
    return text;
}

std::string FigureText(FigureKind kind, std::int64_t figure) {
    switch (kind) {
        case FigureKind::kPoints:
            return Decimal(Points::FromQuarters(figure));
        case FigureKind::kCount:
            return std::to_string(figure);
        case FigureKind::kRatio:
            break;
    }
    assert(figure >= 0);
    std::string fraction = std::to_string(figure % 10000);
    return std::to_string(figure / 10000) + "." + std::string(4 - fraction.size(), '0') + fraction;
}

Points Field::Scored(const FieldGame& game) const {
    return game.outcome == Outcome::kWin    ? points.win
           : game.outcome == Outcome::kDraw ? points.draw
                                            : points.loss;
}

// Each column costs O(players + games): a mean over opponents works each opponent's ratio
// once first.
std::vector<std::int64_t> TiebreakColumn(Tiebreak tiebreak, const Field& field) {
    const Column& column = kColumns[static_cast<std::size_t>(tiebreak)];
    const std::size_t players = field.players.size();
    std::vector<std::int64_t> figures(players, 0);
    if (column.figure != nullptr) {
        for (std::size_t p = 0; p < players; ++p) {
            figures[p] = column.figure(field, p);
        }
    } else if (column.ratio != nullptr) {
        std::vector<double> ratios(players);
        for (std::size_t p = 0; p < players; ++p) {
            ratios[p] = column.ratio(field, p);
        }
        for (std::size_t p = 0; p < players; ++p) {
            figures[p] =
                TenThousandths(column.overOpponents ? OpponentsMean(field, p, ratios) : ratios[p]);
        }
    }
    return figures;
}

// Players tied with more others than they have games cannot have met them all: that check,
// O(tied), leaves groups of at most g + 1 players, where g is the fewest games among them,
// and each of their games is looked up among the tied: O(tied x g x tied), at most
// O(rounds^3), whatever the size of the field.
std::optional<std::vector<Points>> DirectEncounter(const Field& field,
                                                   std::span<const std::size_t> tied) {
    for (const std::size_t player : tied) {
        if (field.GamesOf(player).size() + 1 < tied.size()) {
            return std::nullopt;
        }
    }
    std::vector<Points> scored(tied.size());
    std::vector<bool> met(tied.size());
    for (std::size_t k = 0; k < tied.size(); ++k) {
        std::fill(met.begin(), met.end(), false);
        for (const FieldGame& game : field.GamesOf(tied[k])) {
            const auto at = std::find(tied.begin(), tied.end(), game.opponent);
            if (at != tied.end()) {
                scored[k] += field.Scored(game);
                met[static_cast<std::size_t>(at - tied.begin())] = true;
            }
        }
        met[k] = true;
        if (std::find(met.begin(), met.end(), false) != met.end()) {
            return std::nullopt;
        }
    }
    return scored;
}

}  // namespace vandrel::tourney
