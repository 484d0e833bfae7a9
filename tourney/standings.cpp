#include "standings.h"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "intake.h"
#include "line_splitter.h"
#include "messages.h"

namespace vandrel::tourney {
namespace {

// A game as one of its players saw it, before the field lays the games out player by
// player.
struct Game {
    std::uint32_t player = 0;
    FieldGame game;
};

struct Player {
    std::string name;
    PlayerScore score;
    bool onRoster = false;
};

// The players met so far, found by name. The names it is given are views into the roster
// and the records, which outlive it: no name is copied to be looked up.
class Table {
public:
    Table(const PointScheme& points, const NameStore& names) : points_(points), names_(names) {}

    void Reserve(std::size_t players, std::size_t records) {
        positions_.reserve(players);
        players_.reserve(players);
        games_.reserve(2 * records);
    }

    void AddRoster(std::span<const std::string> roster) {
        for (const std::string& entry : roster) {
            const std::string_view name = BaseName(entry);
            if (!name.empty() && entry != std::string_view(&intake::kHostMarker, 1)) {
                players_[Find(name)].onRoster = true;
            }
        }
    }

    // Counts `record`; false when it reads several ways and no roster settles which.
    bool Count(Record record, bool withRoster) {
        const Reading* settled = record.size() == 1 ? &record.front() : nullptr;
        if (settled == nullptr && withRoster) {
            std::size_t fits = 0;
            for (const Reading& reading : record) {
                if (OnRoster(reading)) {
                    settled = &reading;
                    ++fits;
                }
            }
            settled = fits == 1 ? settled : nullptr;
        }
        if (settled == nullptr) {
            return false;
        }
        Count(*settled);
        return true;
    }

    // A round is over: every player's running score joins their progressive score. Those
    // met later had none yet.
    void EndRound() {
        progressive_.resize(players_.size());
        for (std::size_t p = 0; p < players_.size(); ++p) {
            progressive_[p] += players_[p].score.points;
        }
    }

    // The players, and what the tie-breaks read of them, once every game is in: the
    // tie-breaks need every player's final points.
    std::vector<Player> Finish(Field& field, std::size_t rounds) && {
        field.points = points_;
        field.rounds = rounds;
        progressive_.resize(players_.size());
        field.players.resize(players_.size());
        field.firstGame.assign(players_.size() + 1, 0);
        for (std::size_t p = 0; p < players_.size(); ++p) {
            field.players[p] = {players_[p].score.points, progressive_[p],
                                players_[p].score.freeRounds};
        }
        // A counting sort by player: O(players + games).
        for (const Game& game : games_) {
            ++field.firstGame[game.player + 1];
        }
        for (std::size_t p = 0; p < players_.size(); ++p) {
            field.firstGame[p + 1] += field.firstGame[p];
        }
        field.games.resize(games_.size());
        std::vector<std::size_t> next(field.firstGame.begin(), field.firstGame.end() - 1);
        for (const Game& game : games_) {
            field.games[next[game.player]++] = game.game;
        }
        return std::move(players_);
    }

private:
    std::size_t Find(std::string_view name) {
        const auto [at, added] = positions_.try_emplace(name, players_.size());
        if (added) {
            players_.push_back({std::string(name), {}, false});
        }
        return at->second;
    }

    [[nodiscard]] bool OnRoster(std::string_view name) const {
        const auto at = positions_.find(name);
        return at != positions_.end() && players_[at->second].onRoster;
    }

    [[nodiscard]] bool OnRoster(const Reading& reading) const {
        return OnRoster(names_[reading.host]) &&
               (reading.guest == kNoName || OnRoster(names_[reading.guest]));
    }

    void Count(const Reading& reading) {
        const std::size_t host = Find(names_[reading.host]);
        if (reading.guest == kNoName) {
            players_[host].score.points += points_.freeRound;
            ++players_[host].score.freeRounds;
            return;
        }
        const std::size_t guest = Find(names_[reading.guest]);
        if (reading.result == Result::kNone || host == guest) {
            return;
        }
        const Outcome hostOutcome = reading.result == Result::kHost   ? Outcome::kWin
                                    : reading.result == Result::kDraw ? Outcome::kDraw
                                                                      : Outcome::kLoss;
        Play(host, guest, hostOutcome);
        Play(guest, host,
             hostOutcome == Outcome::kWin    ? Outcome::kLoss
             : hostOutcome == Outcome::kLoss ? Outcome::kWin
                                             : Outcome::kDraw);
    }

    void Play(std::size_t player, std::size_t opponent, Outcome outcome) {
        PlayerScore& score = players_[player].score;
        ++score.played;
        score.wins += outcome == Outcome::kWin ? 1 : 0;
        score.points += outcome == Outcome::kWin    ? points_.win
                        : outcome == Outcome::kDraw ? points_.draw
                                                    : points_.loss;
        // A result without game scores counts as 2-0, 1-1 or 0-2 in games.
        FieldGame game{static_cast<std::uint32_t>(opponent), outcome, 0, 0, 0};
        game.gamesWon = outcome == Outcome::kWin ? 2 : outcome == Outcome::kDraw ? 1 : 0;
        game.gamesLost = outcome == Outcome::kLoss ? 2 : outcome == Outcome::kDraw ? 1 : 0;
        games_.push_back({static_cast<std::uint32_t>(player), game});
    }

    PointScheme points_;
    const NameStore& names_;  // the records' names, which outlive the table
    std::vector<Player> players_;
    std::unordered_map<std::string_view, std::size_t> positions_;
    std::vector<Game> games_;  // both sides of every game with a result
    std::vector<Points> progressive_;
};

// The order of the standings: points, then each tie-break in turn, the greater first.
// `figures` holds each player's tie-breaks, `columns` a player.
class Order {
public:
    Order(const std::vector<Player>& players, const std::vector<std::int64_t>& figures,
          std::size_t columns)
        : players_(players), figures_(figures), columns_(columns) {}

    // Below 0 when `a` ranks above `b` on points and the first `columns` tie-breaks, 0 when
    // they are equal on all of them.
    [[nodiscard]] int Compare(std::size_t a, std::size_t b, std::size_t columns) const {
        if (players_[a].score.points != players_[b].score.points) {
            return players_[a].score.points > players_[b].score.points ? -1 : 1;
        }
        for (std::size_t k = 0; k < columns; ++k) {
            const std::int64_t figureA = figures_[a * columns_ + k];
            const std::int64_t figureB = figures_[b * columns_ + k];
            if (figureA != figureB) {
                return figureA > figureB ? -1 : 1;
            }
        }
        return 0;
    }

    // The standings' order: equals by name.
    bool operator()(std::size_t a, std::size_t b) const {
        const int order = Compare(a, b, columns_);
        return order != 0 ? order < 0 : players_[a].name < players_[b].name;
    }

private:
    const std::vector<Player>& players_;
    const std::vector<std::int64_t>& figures_;
    std::size_t columns_;
};

// Direct encounter in column `column`, for each run of `sorted` equal on points and the
// tie-breaks before it (two players at least): the points of the games among them, or 0
// for all when two of them have not met.
void DirectEncounters(std::span<const std::size_t> sorted, const Order& order, const Field& field,
                      std::size_t column, std::size_t columns, std::vector<std::int64_t>& figures) {
    for (std::size_t begin = 0, end = 0; begin < sorted.size(); begin = end) {
        end = begin + 1;
        while (end < sorted.size() && order.Compare(sorted[begin], sorted[end], column) == 0) {
            ++end;
        }
        if (end - begin < 2) {
            continue;
        }
        const std::span<const std::size_t> tied = sorted.subspan(begin, end - begin);
        if (const std::optional<std::vector<Points>> scored = DirectEncounter(field, tied)) {
            for (std::size_t k = 0; k < tied.size(); ++k) {
                figures[tied[k] * columns + column] = (*scored)[k].Quarters();
            }
        }
    }
}

// The players best first: O(n log n), once more for each direct encounter, whose figures
// are filled in here as they depend on who is still tied once the sort is done.
std::vector<std::size_t> Rank(const std::vector<Player>& players, const Field& field,
                              std::span<const Tiebreak> tiebreaks,
                              std::vector<std::int64_t>& figures) {
    std::vector<std::size_t> sorted(players.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    const Order order(players, figures, tiebreaks.size());
    std::sort(sorted.begin(), sorted.end(), order);
    for (std::size_t k = 0; k < tiebreaks.size(); ++k) {
        if (tiebreaks[k] == Tiebreak::kDirectEncounter) {
            DirectEncounters(sorted, order, field, k, tiebreaks.size(), figures);
            std::sort(sorted.begin(), sorted.end(), order);
        }
    }
    return sorted;
}

}  // namespace

PointScheme PointsInUse(const std::optional<PointScheme>& given, const History& history,
                        const std::optional<PointScheme>& preset) {
    return given.value_or(history.points.value_or(preset.value_or(PointScheme{})));
}

std::string_view BaseName(std::string_view entry) {
    if (entry.size() > 1 && entry.back() == intake::kHostMarker) {
        entry.remove_suffix(1);
    }
    return entry;
}

std::vector<std::string> RosterEntries(std::string_view text) {
    std::vector<std::string> entries;
    LineCursor cursor(text);
    for (std::string_view line; cursor.Next(line);) {
        if (!line.empty() && line != std::string_view(&intake::kHostMarker, 1)) {
            entries.emplace_back(line);
        }
    }
    return entries;
}

std::vector<std::string> StandingsNotices(const History& history, const Standings& standings) {
    std::vector<std::string> notices;
    if (history.textRounds > 0) {
        notices.push_back(messages::TextRoundsCarryNoResults(history.textRounds));
    }
    if (standings.unsettledRecords > 0) {
        notices.push_back(messages::UnsettledRecords(standings.unsettledRecords));
    }
    return notices;
}

Standings ComputeStandings(const History& history,
                           std::optional<std::span<const std::string>> roster,
                           const PointScheme& points, std::span<const Tiebreak> tiebreaks) {
    assert(std::all_of(tiebreaks.begin(), tiebreaks.end(), [&](Tiebreak t) {
        return std::count(tiebreaks.begin(), tiebreaks.end(), t) == 1;
    }));
    Standings standings;
    standings.points = points;
    standings.tiebreaks.assign(tiebreaks.begin(), tiebreaks.end());
    Table table(points, history.names);
    // Most players are in the roster or play in the first round; a few more grow the table.
    std::size_t records = 0;
    for (const EarlierRound& round : history.rounds) {
        records += round.Records().size();
    }
    const std::size_t firstRound =
        history.rounds.empty() ? 0 : history.rounds.front().Records().size();
    table.Reserve(std::max(roster ? roster->size() : 0, 2 * firstRound), records);
    if (roster) {
        table.AddRoster(*roster);
    }
    const bool progressive =
        std::find(tiebreaks.begin(), tiebreaks.end(), Tiebreak::kProgressive) != tiebreaks.end();
    for (const EarlierRound& round : history.rounds) {
        for (const Record record : round.Records()) {
            if (!table.Count(record, roster.has_value())) {
                ++standings.unsettledRecords;
            }
        }
        if (progressive) {
            table.EndRound();
        }
    }
    Field field;
    std::vector<Player> players = std::move(table).Finish(field, history.rounds.size());
    const std::size_t columns = tiebreaks.size();
    std::vector<std::int64_t> figures(players.size() * columns);
    for (std::size_t k = 0; k < columns; ++k) {
        const std::vector<std::int64_t> column = TiebreakColumn(tiebreaks[k], field);
        for (std::size_t p = 0; p < players.size(); ++p) {
            figures[p * columns + k] = column[p];
        }
    }
    const std::vector<std::size_t> sorted = Rank(players, field, tiebreaks, figures);
    const Order order(players, figures, columns);
    standings.rows.reserve(players.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        Player& player = players[sorted[i]];
        const bool tied = i > 0 && order.Compare(sorted[i - 1], sorted[i], columns) == 0;
        const auto first = figures.begin() + static_cast<std::ptrdiff_t>(sorted[i] * columns);
        standings.rows.push_back(
            {tied ? standings.rows.back().rank : i + 1, std::move(player.name), player.score,
             std::vector<std::int64_t>(first, first + static_cast<std::ptrdiff_t>(columns)),
             roster.has_value() && !player.onRoster});
    }
    return standings;
}

}  // namespace vandrel::tourney
