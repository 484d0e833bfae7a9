// The playoffs: the cut, the brackets by size, hosting, results and walkovers, the places,
// and the rounds that do not follow the bracket.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "playoffs/bracket.h"
#include "playoffs/cut.h"
#include "playoffs/follow.h"

namespace vandrel::tourney::playoffs {
namespace {

using SeedPair = std::pair<Seed, Seed>;  // the better seed first

std::vector<Entrant> Field(std::size_t size) {
    std::vector<Entrant> entrants;
    for (std::size_t s = 1; s <= size; ++s) {
        entrants.push_back({"p" + std::to_string(s), true, false});
    }
    return entrants;
}

SeedPair Seeds(const Game& game) {
    return {std::min(game.host, game.guest), std::max(game.host, game.guest)};
}

// Who wins a game: given the two seeds, the better first, and the game's playoff round.
using Decider = std::function<bool(Seed better, Seed worse, std::uint32_t round)>;

bool BetterWins(Seed, Seed, std::uint32_t) { return true; }
bool WorseWins(Seed, Seed, std::uint32_t) { return false; }
// A fixed mix that upsets some games and not others, the same on every run.
bool Mixed(Seed better, Seed worse, std::uint32_t round) {
    return (better * 7 + worse * 3 + round) % 3 != 0;
}

struct Played {
    std::vector<PlayedRound> rounds;
    std::vector<Round> drawn;  // each round as it was drawn
    Progress end;
};

// Plays the whole bracket, drawing each round from the rounds before it as a front end
// does, every game decided by `decide`.
Played Play(const Bracket& bracket, const std::vector<Entrant>& entrants, const Decider& decide) {
    Played played;
    for (;;) {
        Progress progress = Follow(bracket, entrants, played.rounds);
        EXPECT_EQ(progress.refusal, "");
        if (!progress.next.has_value()) {
            played.end = std::move(progress);
            return played;
        }
        PlayedRound round{{}, "'p" + std::to_string(progress.next->number) + ".json'"};
        for (const Game& game : progress.next->games) {
            const auto [better, worse] = Seeds(game);
            const bool hostWins =
                decide(better, worse, progress.next->number) == (game.host == better);
            round.games.push_back({entrants[game.host - 1].name, entrants[game.guest - 1].name,
                                   hostWins ? Result::kHost : Result::kGuest, false});
        }
        played.drawn.push_back(*progress.next);
        played.rounds.push_back(std::move(round));
        if (played.rounds.size() > 2 * bracket.rounds) {
            ADD_FAILURE() << "the bracket never ends";
            return played;
        }
    }
}

// The earliest playoff round of a game in which seeds 1 and 2 can both be, whatever the
// results: the players each feed can bring, game by game.
std::uint32_t EarliestMeeting(const Bracket& bracket, Seed a, Seed b) {
    std::vector<std::set<Seed>> can(bracket.games.size());
    auto players = [&](const Feed& feed) {
        if (feed.kind == Feed::Kind::kSeed) {
            return feed.value <= bracket.field ? std::set<Seed>{feed.value} : std::set<Seed>{};
        }
        return can[feed.value];
    };
    for (std::size_t g = 0; g < bracket.games.size(); ++g) {
        const std::set<Seed> top = players(bracket.games[g].top);
        const std::set<Seed> bottom = players(bracket.games[g].bottom);
        if ((top.count(a) != 0 && bottom.count(b) != 0) ||
            (top.count(b) != 0 && bottom.count(a) != 0)) {
            return bracket.games[g].playRound;
        }
        can[g] = top;
        can[g].insert(bottom.begin(), bottom.end());
    }
    return 0;
}

std::vector<Seed> SeedsUpTo(Seed last) {
    std::vector<Seed> seeds;
    for (Seed seed = 1; seed <= last; ++seed) {
        seeds.push_back(seed);
    }
    return seeds;
}

TEST(Playoffs, SeedOrderIsTheStandardOne) {
    EXPECT_EQ(SeedOrder(2), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(SeedOrder(8), (std::vector<std::uint32_t>{1, 8, 4, 5, 2, 7, 3, 6}));
    EXPECT_EQ(SeedOrder(16),
              (std::vector<std::uint32_t>{1, 16, 8, 9, 4, 13, 5, 12, 2, 15, 7, 10, 3, 14, 6, 11}));
}

// Brackets by size, single and double elimination, each played to the champion with the
// favourites winning, the outsiders winning, and a mix.
TEST(Playoffs, BracketsBySize) {
    struct Case {
        std::size_t field;
        std::vector<SeedPair> firstRound;  // in bracket order
        std::vector<Seed> byes;            // by seed
        std::uint32_t firstMeeting;        // of seeds 1 and 2, single and double alike: the final
                                           // of the winners' bracket
    };
    const Case cases[] = {
        {2, {{1, 2}}, {}, 1},
        {3, {{2, 3}}, {1}, 2},
        {4, {{1, 4}, {2, 3}}, {}, 2},
        {5, {{4, 5}}, {1, 2, 3}, 3},
        {6, {{4, 5}, {3, 6}}, {1, 2}, 3},
        {7, {{4, 5}, {2, 7}, {3, 6}}, {1}, 3},
        {8, {{1, 8}, {4, 5}, {2, 7}, {3, 6}}, {}, 3},
        {12, {{8, 9}, {5, 12}, {7, 10}, {6, 11}}, {1, 2, 3, 4}, 4},
        {16, {{1, 16}, {8, 9}, {4, 13}, {5, 12}, {2, 15}, {7, 10}, {3, 14}, {6, 11}}, {}, 4},
        {33, {{32, 33}}, SeedsUpTo(31), 6},
    };
    for (const Case& c : cases) {
        for (const Elimination elimination : {Elimination::kSingle, Elimination::kDouble}) {
            for (const bool extra : {false, true}) {  // third place, or a single grand final
                const bool single = elimination == Elimination::kSingle;
                const Options options{elimination, single && extra, !single && extra};
                const Bracket bracket = BuildBracket(c.field, options);
                const std::vector<Entrant> entrants = Field(c.field);
                SCOPED_TRACE("field " + std::to_string(c.field) + (single ? " single" : " double") +
                             (extra ? " with the option" : ""));

                const Progress first = Follow(bracket, entrants, {});
                ASSERT_TRUE(first.next.has_value());
                std::vector<SeedPair> pairs;
                for (const Game& game : first.next->games) {
                    pairs.push_back(Seeds(game));
                    EXPECT_EQ(game.position.round, 1U);
                }
                EXPECT_EQ(pairs, c.firstRound);
                std::vector<Seed> byes = first.next->byes;
                std::sort(byes.begin(), byes.end());
                EXPECT_EQ(byes, c.byes);
                EXPECT_EQ(EarliestMeeting(bracket, 1, 2), c.firstMeeting);

                for (const Decider& decide :
                     {Decider(BetterWins), Decider(WorseWins), Decider(Mixed)}) {
                    const Played played = Play(bracket, entrants, decide);
                    ASSERT_TRUE(played.end.over);
                    std::map<Seed, int> losses;
                    std::size_t games = 0;
                    bool reset = false;
                    for (const Round& round : played.end.played) {
                        for (const Game& game : round.games) {
                            const Seed loser =
                                game.result == Result::kHost ? game.guest : game.host;
                            const bool thirdPlace = game.position.part == Part::kThirdPlace;
                            for (const Seed seed : {game.host, game.guest}) {
                                EXPECT_LT(losses[seed], single ? 1 + (thirdPlace ? 1 : 0) : 2)
                                    << "seed " << seed << " plays in round " << round.number
                                    << " after they are out";
                            }
                            losses[loser] += thirdPlace ? 0 : 1;
                            ++games;
                            reset = reset || game.position.part == Part::kReset;
                        }
                    }
                    const Seed champion = played.end.places.front().seed;
                    EXPECT_TRUE(played.end.places.front().reached.champion);
                    EXPECT_EQ(played.end.places.front().place, 1U);
                    // A single grand final ends the playoffs of a winners' side who loses it
                    // at their first loss.
                    const Seed runnerUp = played.end.places[1].seed;
                    for (Seed seed = 1; seed <= c.field; ++seed) {
                        if (seed == runnerUp && options.singleGrandFinal) {
                            EXPECT_GE(losses[seed], 1);
                            EXPECT_LE(losses[seed], 2);
                        } else if (seed != champion) {
                            EXPECT_EQ(losses[seed], single ? 1 : 2) << "seed " << seed;
                        } else {
                            EXPECT_LE(losses[seed], single ? 0 : 1);
                        }
                    }
                    const std::size_t n = c.field;
                    if (single) {
                        EXPECT_EQ(games, n - 1 + (options.thirdPlace && n >= 4 ? 1 : 0));
                    } else {
                        EXPECT_EQ(games, 2 * n - 2 + (reset ? 1 : 0));
                        EXPECT_EQ(reset, losses[champion] == 1 && !options.singleGrandFinal);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace vandrel::tourney::playoffs
