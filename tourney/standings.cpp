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

// The players (positions into `players`) sorted best first, and where each group of
// players equal on points and every tie-break begins, then `players.size()`.
struct Ranking {
    std::vector<std::size_t> order;
    std::vector<std::size_t> groupStarts;
};

// Sorts each group of `ranking` by `figure` (of a player), the greater first, and splits it
// where the figure changes.
template <typename Figure>
void Split(Ranking& ranking, const Figure& figure) {
    std::vector<std::size_t> starts;
    starts.reserve(ranking.groupStarts.size());
    for (std::size_t g = 0; g + 1 < ranking.groupStarts.size(); ++g) {
        const auto begin =
            ranking.order.begin() + static_cast<std::ptrdiff_t>(ranking.groupStarts[g]);
        const auto end =
            ranking.order.begin() + static_cast<std::ptrdiff_t>(ranking.groupStarts[g + 1]);
        std::sort(begin, end, [&](std::size_t a, std::size_t b) { return figure(a) > figure(b); });
        for (auto at = begin; at != end; ++at) {
            if (at == begin || figure(*(at - 1)) != figure(*at)) {
                starts.push_back(static_cast<std::size_t>(at - ranking.order.begin()));
            }
        }
    }
    starts.push_back(ranking.order.size());
    ranking.groupStarts = std::move(starts);
}

// Direct encounter for each group of `ranking` that is tied (two players at least): the
// points of the games among them, or 0 for all when two of them have not met.
void DirectEncounters(const Ranking& ranking, const Field& field, std::size_t column,
                      std::size_t columns, std::vector<std::int64_t>& figures) {
    for (std::size_t g = 0; g + 1 < ranking.groupStarts.size(); ++g) {
        const std::span<const std::size_t> tied =
            std::span<const std::size_t>(ranking.order)
                .subspan(ranking.groupStarts[g],
                         ranking.groupStarts[g + 1] - ranking.groupStarts[g]);
        if (tied.size() < 2) {
            continue;
        }
        if (const std::optional<std::vector<Points>> scored = DirectEncounter(field, tied)) {
            for (std::size_t k = 0; k < tied.size(); ++k) {
                figures[tied[k] * columns + column] = (*scored)[k].Quarters();
            }
        }
    }
}

// Points first, then each tie-break within the players still equal, then names: O(n log n)
// for each tie-break. `figures` holds each player's tie-breaks, `tiebreaks.size()` a player;
// direct encounter's are filled in here, as they depend on who is still tied.
Ranking Rank(const std::vector<Player>& players, const Field& field,
             std::span<const Tiebreak> tiebreaks, std::vector<std::int64_t>& figures) {
    Ranking ranking;
    ranking.order.resize(players.size());
    std::iota(ranking.order.begin(), ranking.order.end(), 0);
    ranking.groupStarts = {0, players.size()};
    Split(ranking, [&](std::size_t p) { return players[p].score.points; });
    const std::size_t columns = tiebreaks.size();
    for (std::size_t k = 0; k < columns; ++k) {
        if (tiebreaks[k] == Tiebreak::kDirectEncounter) {
            DirectEncounters(ranking, field, k, columns, figures);
        }
        Split(ranking, [&](std::size_t p) { return figures[p * columns + k]; });
    }
    for (std::size_t g = 0; g + 1 < ranking.groupStarts.size(); ++g) {
        std::sort(ranking.order.begin() + static_cast<std::ptrdiff_t>(ranking.groupStarts[g]),
                  ranking.order.begin() + static_cast<std::ptrdiff_t>(ranking.groupStarts[g + 1]),
                  [&](std::size_t a, std::size_t b) { return players[a].name < players[b].name; });
    }
    return ranking;
}

}  // namespace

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
    const Ranking ranking = Rank(players, field, tiebreaks, figures);
    standings.rows.reserve(players.size());
    for (std::size_t g = 0; g + 1 < ranking.groupStarts.size(); ++g) {
        for (std::size_t i = ranking.groupStarts[g]; i < ranking.groupStarts[g + 1]; ++i) {
            const std::size_t p = ranking.order[i];
            Player& player = players[p];
            const auto first = figures.begin() + static_cast<std::ptrdiff_t>(p * columns);
            standings.rows.push_back(
                {ranking.groupStarts[g] + 1, std::move(player.name), player.score,
                 std::vector<std::int64_t>(first, first + static_cast<std::ptrdiff_t>(columns)),
                 roster.has_value() && !player.onRoster});
        }
    }
    return standings;
}

}  // namespace vandrel::tourney
