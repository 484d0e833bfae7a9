#include "standings.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "intake.h"
#include "line_splitter.h"
#include "messages.h"

namespace vandrel::tourney {
namespace {

enum class Outcome { kWin, kDraw, kLoss };

// A game as one of its players saw it.
struct Game {
    std::size_t player = 0;
    std::size_t opponent = 0;
    Outcome outcome = Outcome::kLoss;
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

    std::vector<Player> Finish() && {
        // The tie-breaks need every player's final points: they wait for the last game.
        for (const Game& game : games_) {
            const Points theirs = players_[game.opponent].score.points;
            PlayerScore& score = players_[game.player].score;
            score.buchholz += theirs;
            if (game.outcome == Outcome::kWin) {
                score.sonnebornBerger += theirs;
            } else if (game.outcome == Outcome::kDraw) {
                score.sonnebornBerger += theirs.Half();
            }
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
        games_.push_back({player, opponent, outcome});
    }

    PointScheme points_;
    const NameStore& names_;  // the records' names, which outlive the table
    std::vector<Player> players_;
    std::unordered_map<std::string_view, std::size_t> positions_;
    std::vector<Game> games_;  // both sides of every game with a result
};

// The order of the standings without the name: the better first.
auto Key(const PlayerScore& score) {
    return std::make_tuple(score.points, score.buchholz, score.sonnebornBerger, score.wins);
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
                           const PointScheme& points) {
    Standings standings;
    standings.points = points;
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
    for (const EarlierRound& round : history.rounds) {
        for (const Record record : round.Records()) {
            if (!table.Count(record, roster.has_value())) {
                ++standings.unsettledRecords;
            }
        }
    }
    std::vector<Player> players = std::move(table).Finish();
    std::sort(players.begin(), players.end(), [](const Player& a, const Player& b) {
        const auto keyA = Key(a.score);
        const auto keyB = Key(b.score);
        return keyA != keyB ? keyA > keyB : a.name < b.name;
    });
    standings.rows.reserve(players.size());
    for (std::size_t i = 0; i < players.size(); ++i) {
        Player& player = players[i];
        const bool tied = i > 0 && Key(players[i - 1].score) == Key(player.score);
        standings.rows.push_back({tied ? standings.rows.back().rank : i + 1, std::move(player.name),
                                  player.score, roster.has_value() && !player.onRoster});
    }
    return standings;
}

}  // namespace vandrel::tourney
