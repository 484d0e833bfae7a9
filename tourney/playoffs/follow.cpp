#include "follow.h"

#include <algorithm>
#include <cassert>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "formats.h"
#include "messages.h"

namespace vandrel::tourney::playoffs {
namespace {

// What a game of the bracket gave. A game with one player lets them through (a bye); a
// game with none gives nobody.
struct Outcome {
    Seed top = kNoSeed;
    Seed bottom = kNoSeed;
    Seed winner = kNoSeed;
    Seed loser = kNoSeed;
    bool decided = false;
    bool played = false;   // both players were there
    bool skipped = false;  // the reset, not needed
};

// How far a player got, as a number that orders it: out later is more.
using Score = std::uint32_t;
inline constexpr Score kStillIn = 1000;

class Walk {
public:
    Walk(const Bracket& bracket, std::span<const Entrant> entrants)
        : bracket_(bracket), entrants_(entrants), outcomes_(bracket.games.size()) {
        assert(entrants.size() == bracket.field);
        for (std::size_t s = 0; s < entrants.size(); ++s) {
            seedOf_.emplace(entrants[s].name, static_cast<Seed>(s + 1));
        }
    }

    Progress Run(std::span<const PlayedRound> rounds) {
        std::size_t at = 0;  // the first game of the round
        for (std::uint32_t number = 1; number <= bracket_.rounds; ++number) {
            Round round{number, {}, {}};
            std::vector<std::size_t> gameOf;  // bracket game of each game of `round`
            std::size_t end = at;
            while (end < bracket_.games.size() && bracket_.games[end].playRound == number) {
                Open(end, round, gameOf);
                ++end;
            }
            at = end;
            if (round.games.empty()) {
                // Only the reset, when the grand final needs none, plays no game: every
                // other round holds a game of the winners' bracket or of its losers.
                assert(end == bracket_.games.size());
                break;
            }
            if (number > rounds.size()) {
                DrawWalkovers(round);
                progress_.next = std::move(round);
                break;
            }
            const PlayedRound& played = rounds[number - 1];
            if (!Match(played, round) || !Decide(played, round, gameOf, number == rounds.size())) {
                return Finish();
            }
            progress_.played.push_back(std::move(round));
            if (!progress_.missing.empty()) {
                return Finish();
            }
        }
        if (!progress_.next.has_value() && progress_.played.size() < rounds.size()) {
            progress_.refusal = messages::AfterPlayoffs(rounds[progress_.played.size()].place);
        }
        progress_.over = !progress_.next.has_value() && progress_.refusal.empty();
        return Finish();
    }

private:
    [[nodiscard]] Seed PlayerOf(const Feed& feed) const {
        if (feed.kind == Feed::Kind::kSeed) {
            return feed.value <= bracket_.field ? feed.value : kNoSeed;
        }
        const Outcome& from = outcomes_[feed.value];
        assert(from.decided);
        return feed.kind == Feed::Kind::kWinnerOf ? from.winner : from.loser;
    }

    [[nodiscard]] const Entrant& EntrantOf(Seed seed) const { return entrants_[seed - 1]; }

    // Game `g` of the bracket, its players known: a game of `round`, a bye or nothing.
    void Open(std::size_t g, Round& round, std::vector<std::size_t>& gameOf) {
        const BracketGame& game = bracket_.games[g];
        Outcome& outcome = outcomes_[g];
        outcome.top = PlayerOf(game.top);
        outcome.bottom = PlayerOf(game.bottom);
        if (game.position.part == Part::kReset) {
            // The grand final's winner is on top: the reset is only for the losers' side.
            const Outcome& grandFinal = outcomes_[game.top.value];
            if (grandFinal.winner == grandFinal.top) {
                outcome = Outcome{.decided = true, .skipped = true};
                return;
            }
        }
        if (outcome.top == kNoSeed || outcome.bottom == kNoSeed) {
            outcome.winner = outcome.top == kNoSeed ? outcome.bottom : outcome.top;
            outcome.decided = true;
            if (outcome.winner != kNoSeed) {
                round.byes.push_back(outcome.winner);
            }
            return;
        }
        // The better seed hosts when they can; else the other; a pair in which neither
        // can host is drawn with the better seed first and flagged.
        const Seed better = std::min(outcome.top, outcome.bottom);
        const Seed other = std::max(outcome.top, outcome.bottom);
        const bool betterHosts = EntrantOf(better).canHost || !EntrantOf(other).canHost;
        Game drawn;
        drawn.position = game.position;
        drawn.host = betterHosts ? better : other;
        drawn.guest = betterHosts ? other : better;
        drawn.needsHost = !EntrantOf(better).canHost && !EntrantOf(other).canHost;
        outcome.played = true;
        round.games.push_back(drawn);
        gameOf.push_back(g);
    }

    // A game of a player who withdrew is lost by them; when both did, by the lower seed.
    void DrawWalkovers(Round& round) const {
        for (Game& game : round.games) {
            const bool hostGone = EntrantOf(game.host).withdrawn;
            const bool guestGone = EntrantOf(game.guest).withdrawn;
            if (hostGone || guestGone) {
                const bool hostWins = !hostGone || (guestGone && game.host < game.guest);
                game.result = hostWins ? Result::kHost : Result::kGuest;
                game.walkover = true;
            }
        }
    }

    [[nodiscard]] std::string Pair(Seed host, Seed guest) const {
        return EntrantOf(host).name + std::string(kVersus) + EntrantOf(guest).name;
    }

    [[nodiscard]] static std::string Pair(const PlayedGame& game) {
        return game.host + std::string(kVersus) + game.guest;
    }

    [[nodiscard]] Seed SeedOf(std::string_view name) const {
        const auto found = seedOf_.find(name);
        return found == seedOf_.end() ? kNoSeed : found->second;
    }

    // Every game of `played` is a game of `round` and every game of `round` is in it.
    // Each game of `round` then carries the result read, as seen from its own host.
    bool Match(const PlayedRound& played, Round& round) {
        std::vector<bool> seen(round.games.size(), false);
        for (const PlayedGame& read : played.games) {
            const Seed host = SeedOf(read.host);
            const Seed guest = SeedOf(read.guest);
            const auto found =
                std::find_if(round.games.begin(), round.games.end(), [&](const Game& game) {
                    return (game.host == host && game.guest == guest) ||
                           (game.host == guest && game.guest == host);
                });
            const auto k = static_cast<std::size_t>(found - round.games.begin());
            if (host == kNoSeed || guest == kNoSeed || found == round.games.end() || seen[k]) {
                progress_.refusal = messages::NotInBracket(played.place, Pair(read), round.number);
                return false;
            }
            if (read.result == Result::kDraw) {
                progress_.refusal = messages::PlayoffDraw(played.place, Pair(read));
                return false;
            }
            seen[k] = true;
            const bool sameWay = found->host == host;
            Result result = read.result;
            if (!sameWay && result != Result::kNone) {
                result = result == Result::kHost ? Result::kGuest : Result::kHost;
            }
            found->result = result;
            found->walkover = read.walkover;
        }
        for (std::size_t k = 0; k < round.games.size(); ++k) {
            if (!seen[k]) {
                const Game& game = round.games[k];
                progress_.refusal = messages::MissingFromBracket(
                    played.place, Pair(game.host, game.guest), round.number);
                return false;
            }
        }
        return true;
    }

    // The games of `round`, matched: each one's winner, a withdrawn player's game without
    // a result lost by them. A game still without a winner stops the walk: in the latest
    // round it is missing (the next round waits), in an earlier one it is refused.
    bool Decide(const PlayedRound& played, Round& round, const std::vector<std::size_t>& gameOf,
                bool latest) {
        for (std::size_t k = 0; k < round.games.size(); ++k) {
            Game& game = round.games[k];
            if (game.result == Result::kNone) {
                Round one{round.number, {game}, {}};
                DrawWalkovers(one);
                game = one.games[0];
            }
            if (game.result == Result::kNone) {
                if (!latest) {
                    progress_.refusal =
                        messages::PlayoffResultMissing(played.place, Pair(game.host, game.guest));
                    return false;
                }
                progress_.missing.push_back(Pair(game.host, game.guest));
                continue;
            }
            Outcome& outcome = outcomes_[gameOf[k]];
            outcome.winner = game.result == Result::kHost ? game.host : game.guest;
            outcome.loser = game.result == Result::kHost ? game.guest : game.host;
            outcome.decided = true;
        }
        return true;
    }

    // How far each player got, from the games decided.
    [[nodiscard]] std::vector<std::pair<Score, Reached>> Scores() const {
        const bool single = bracket_.options.elimination == Elimination::kSingle;
        std::vector<std::pair<Score, Reached>> scores(bracket_.field,
                                                      {kStillIn, Reached{.inPlay = true}});
        for (std::size_t g = 0; g < outcomes_.size(); ++g) {
            const Outcome& outcome = outcomes_[g];
            if (!outcome.played || !outcome.decided) {
                continue;
            }
            const Position& position = bracket_.games[g].position;
            auto& [score, reached] = scores[outcome.loser - 1];
            switch (position.part) {
                case Part::kWinners:
                    if (single) {
                        score = 2 * position.round;
                        reached = Reached{.part = Part::kWinners, .round = position.round};
                    }
                    break;
                case Part::kThirdPlace: {
                    // The loser stays out in the semifinal; the winner is ahead of them.
                    auto& [winnerScore, winnerReached] = scores[outcome.winner - 1];
                    winnerScore += 1;
                    winnerReached.thirdPlace = true;
                    break;
                }
                case Part::kLosers:
                    score = position.round;
                    reached = Reached{.part = Part::kLosers, .round = position.round};
                    break;
                case Part::kGrandFinal:
                    if (outcome.winner != outcome.top && !bracket_.options.singleGrandFinal) {
                        break;  // the winners' side lost its first game: the reset decides
                    }
                    [[fallthrough]];
                case Part::kReset:
                    score = 2 * static_cast<Score>(bracket_.rounds);
                    reached = Reached{.part = Part::kGrandFinal, .round = 1};
                    break;
            }
        }
        if (progress_.over) {
            for (auto& [score, reached] : scores) {
                if (reached.inPlay) {
                    reached = Reached{.champion = true};
                }
            }
        }
        return scores;
    }

    Progress Finish() {
        if (!progress_.refusal.empty()) {
            progress_.next.reset();
            progress_.over = false;
        }
        // By score, the best first, then by seed: a place is one more than the players
        // with a better score, who all stand before it.
        const auto scores = Scores();
        for (std::size_t s = 0; s < scores.size(); ++s) {
            progress_.places.push_back({static_cast<Seed>(s + 1), 0, scores[s].second});
        }
        std::stable_sort(progress_.places.begin(), progress_.places.end(),
                         [&](const Place& a, const Place& b) {
                             return scores[a.seed - 1].first > scores[b.seed - 1].first;
                         });
        for (std::size_t k = 0; k < progress_.places.size(); ++k) {
            const bool tied = k > 0 && scores[progress_.places[k].seed - 1].first ==
                                           scores[progress_.places[k - 1].seed - 1].first;
            progress_.places[k].place = tied ? progress_.places[k - 1].place : k + 1;
        }
        return std::move(progress_);
    }

    const Bracket& bracket_;
    std::span<const Entrant> entrants_;
    std::vector<Outcome> outcomes_;
    std::unordered_map<std::string_view, Seed> seedOf_;
    Progress progress_;
};

std::string RoundOf(std::size_t players) {
    switch (players) {
        case 2:
            return "final";
        case 4:
            return "semifinal";
        case 8:
            return "quarterfinal";
        default:
            return "round of " + std::to_string(players);
    }
}

}  // namespace

Progress Follow(const Bracket& bracket, std::span<const Entrant> entrants,
                std::span<const PlayedRound> rounds) {
    return Walk(bracket, entrants).Run(rounds);
}

std::string ReachedWords(const Bracket& bracket, const Reached& reached) {
    if (reached.champion) {
        return "champion";
    }
    if (reached.inPlay) {
        return "in play";
    }
    if (reached.thirdPlace) {
        return "third place";
    }
    switch (reached.part) {
        case Part::kWinners:
            return RoundOf(bracket.size >> (reached.round - 1));
        case Part::kLosers: {
            // A bracket of 2^k places has 2k - 2 losers' rounds, and 2k + 1 playoff rounds
            // with the reset, 2k without.
            const std::uint32_t last = 2 * (bracket.rounds / 2) - 2;
            return reached.round == last ? "losers' final"
                                         : "losers' round " + std::to_string(reached.round);
        }
        case Part::kGrandFinal:
        case Part::kReset:
            return "grand final";
        case Part::kThirdPlace:
            break;
    }
    return {};
}

}  // namespace vandrel::tourney::playoffs
