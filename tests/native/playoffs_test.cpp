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

#include "formats.h"
#include "history.h"
#include "playoffs/bracket.h"
#include "playoffs/cut.h"
#include "playoffs/follow.h"
#include "playoffs/playoffs.h"

namespace vandrel::tourney::playoffs {
namespace {

using SeedPair = std::pair<Seed, Seed>;  // the better seed first

std::vector<Entrant> Field(std::size_t size) {
    std::vector<Entrant> entrants;
    for (std::size_t s = 1; s <= size; ++s) {
        Entrant entrant;
        entrant.name = "p";
        entrant.name += std::to_string(s);  // not "p" + ...: GCC 12 warns of it (-Wrestrict)
        entrants.push_back(entrant);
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

// The losers' bracket repeats a pairing only in its final, where the loser of the winners'
// final meets whoever is left, in full brackets whatever the results.
TEST(Playoffs, LosersBracketRepeatsNoPairingBeforeItsFinal) {
    for (const std::size_t field : {4, 8, 16, 32, 64}) {
        const Bracket bracket = BuildBracket(field, {Elimination::kDouble, false, false});
        const std::uint32_t losersFinal = 2 * (bracket.rounds / 2) - 2;
        for (const Decider& decide : {Decider(BetterWins), Decider(WorseWins), Decider(Mixed)}) {
            const Played played = Play(bracket, Field(field), decide);
            std::set<SeedPair> met;
            for (const Round& round : played.end.played) {
                for (const Game& game : round.games) {
                    const bool fresh = met.insert(Seeds(game)).second;
                    if (game.position.part == Part::kLosers && game.position.round < losersFinal) {
                        EXPECT_TRUE(fresh)
                            << "field " << field << ": seeds " << Seeds(game).first << " and "
                            << Seeds(game).second << " again in " << PositionLabel(game.position);
                    }
                }
            }
        }
    }
}

std::vector<std::pair<std::size_t, std::string>> PlacesOf(const Bracket& bracket,
                                                          const Progress& progress) {
    std::vector<std::pair<std::size_t, std::string>> places;
    for (const Place& place : progress.places) {
        places.emplace_back(
            place.place, std::to_string(place.seed) + " " + ReachedWords(bracket, place.reached));
    }
    return places;
}

// The places once the champion is known: out in the same round, the same place, by seed.
TEST(Playoffs, PlacesByHowFarEachGot) {
    using Places = std::vector<std::pair<std::size_t, std::string>>;
    struct Case {
        std::size_t field;
        Options options;
        Decider decide;
        Places places;
    };
    const Options single{};
    const Options thirdPlace{Elimination::kSingle, true, false};
    const Options twice{Elimination::kDouble, false, false};
    const Case cases[] = {
        {8,
         single,
         BetterWins,
         {{1, "1 champion"},
          {2, "2 final"},
          {3, "3 semifinal"},
          {3, "4 semifinal"},
          {5, "5 quarterfinal"},
          {5, "6 quarterfinal"},
          {5, "7 quarterfinal"},
          {5, "8 quarterfinal"}}},
        {8,
         thirdPlace,
         WorseWins,
         {{1, "8 champion"},
          {2, "7 final"},
          {3, "6 third place"},
          {4, "5 semifinal"},
          {5, "1 quarterfinal"},
          {5, "2 quarterfinal"},
          {5, "3 quarterfinal"},
          {5, "4 quarterfinal"}}},
        {6,
         single,
         BetterWins,
         {{1, "1 champion"},
          {2, "2 final"},
          {3, "3 semifinal"},
          {3, "4 semifinal"},
          {5, "5 quarterfinal"},
          {5, "6 quarterfinal"}}},
        {8,
         twice,
         BetterWins,
         {{1, "1 champion"},
          {2, "2 grand final"},
          {3, "3 losers' final"},
          {4, "4 losers' round 3"},
          {5, "5 losers' round 2"},
          {5, "6 losers' round 2"},
          {7, "7 losers' round 1"},
          {7, "8 losers' round 1"}}},
        // The losers' side wins the grand final and its reset.
        {2, twice, WorseWins, {{1, "2 champion"}, {2, "1 grand final"}}},
    };
    for (const Case& c : cases) {
        const Bracket bracket = BuildBracket(c.field, c.options);
        const Played played = Play(bracket, Field(c.field), c.decide);
        ASSERT_TRUE(played.end.over);
        EXPECT_EQ(PlacesOf(bracket, played.end), c.places) << "field " << c.field;
    }

    // Before the end, the players still in share the first place.
    const Bracket bracket = BuildBracket(8, single);
    Played played = Play(bracket, Field(8), BetterWins);
    played.rounds.pop_back();
    const Progress semifinals = Follow(bracket, Field(8), std::span(played.rounds).first(1));
    EXPECT_EQ(PlacesOf(bracket, semifinals), (Places{{1, "1 in play"},
                                                     {1, "2 in play"},
                                                     {1, "3 in play"},
                                                     {1, "4 in play"},
                                                     {5, "5 quarterfinal"},
                                                     {5, "6 quarterfinal"},
                                                     {5, "7 quarterfinal"},
                                                     {5, "8 quarterfinal"}}));
    EXPECT_FALSE(semifinals.over);
    ASSERT_TRUE(semifinals.next.has_value());
    EXPECT_EQ(semifinals.next->number, 2U);
}

// The better seed hosts when they can, else the other; neither: the better seed first,
// flagged. A player who withdrew loses their next game by walkover.
TEST(Playoffs, HostingAndWalkovers) {
    std::vector<Entrant> entrants = Field(8);
    entrants[0].canHost = false;  // 1 - 8: 8 hosts
    entrants[3].canHost = false;  // 4 - 5: 4 cannot, 5 can: 5 hosts
    entrants[1].canHost = false;  // 2 - 7: neither
    entrants[6].canHost = false;
    entrants[5].withdrawn = true;  // 3 - 6: 3 wins by walkover
    const Bracket bracket = BuildBracket(8, {});
    const Progress first = Follow(bracket, entrants, {});
    ASSERT_TRUE(first.next.has_value());
    struct Drawn {
        Seed host, guest;
        bool needsHost;
        Result result;
        bool walkover;
        bool operator==(const Drawn&) const = default;
    };
    std::vector<Drawn> games;
    for (const Game& game : first.next->games) {
        games.push_back({game.host, game.guest, game.needsHost, game.result, game.walkover});
    }
    EXPECT_EQ(games, (std::vector<Drawn>{{8, 1, false, Result::kNone, false},
                                         {5, 4, false, Result::kNone, false},
                                         {2, 7, true, Result::kNone, false},
                                         {3, 6, false, Result::kHost, true}}));

    // Read back: a game without a result whose player has since withdrawn is theirs lost.
    std::vector<PlayedRound> rounds{{{{"p8", "p1", Result::kGuest, false},
                                      {"p5", "p4", Result::kNone, false},
                                      {"p7", "p2", Result::kHost, false},
                                      {"p3", "p6", Result::kNone, false}},
                                     "'p1.csv'"}};
    entrants[3].withdrawn = true;
    const Progress second = Follow(bracket, entrants, rounds);
    EXPECT_EQ(second.refusal, "");
    EXPECT_TRUE(second.missing.empty());
    ASSERT_TRUE(second.next.has_value());
    std::vector<SeedPair> pairs;
    for (const Game& game : second.next->games) {
        pairs.push_back(Seeds(game));
    }
    // The guest 7 won against 2 in a game written 7 first: the result goes with the names.
    EXPECT_EQ(pairs, (std::vector<SeedPair>{{1, 5}, {3, 7}}));
}

// Rounds that do not follow the bracket are refused, the pair named; a game of the latest
// round without a result holds back the next round.
TEST(Playoffs, RoundsThatDoNotFollowTheBracket) {
    const Bracket bracket = BuildBracket(4, {});
    const PlayedRound first{
        {{"p1", "p4", Result::kHost, false}, {"p2", "p3", Result::kGuest, false}}, "'p1.csv'"};
    struct Case {
        const char* name;
        std::vector<PlayedRound> rounds;
        const char* refusal;
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        {"a draw",
         {{{{"p1", "p4", Result::kDraw, false}, {"p2", "p3", Result::kHost, false}}, "'p1.csv'"}},
         "p1 vs. p4 of 'p1.csv' is a draw: a playoff game needs a winner",
         {}},
        {"a pair the bracket does not hold",
         {{{{"p1", "p2", Result::kHost, false}, {"p4", "p3", Result::kHost, false}}, "'p1.csv'"}},
         "p1 vs. p2 of 'p1.csv' is no game of playoff round 1 of the bracket",
         {}},
        {"a name not cut in",
         {{{{"p1", "p4", Result::kHost, false}, {"p2", "p9", Result::kHost, false}}, "'p1.csv'"}},
         "p2 vs. p9 of 'p1.csv' is no game of playoff round 1 of the bracket",
         {}},
        {"a game the bracket holds left out",
         {{{{"p1", "p4", Result::kHost, false}}, "'p1.csv'"}},
         "'p1.csv' lacks p2 vs. p3, a game of playoff round 1 of the bracket",
         {}},
        {"a game twice",
         {{{{"p1", "p4", Result::kHost, false}, {"p4", "p1", Result::kHost, false}}, "'p1.csv'"}},
         "p4 vs. p1 of 'p1.csv' is no game of playoff round 1 of the bracket",
         {}},
        {"a loser who plays on",
         {first, {{{"p1", "p2", Result::kHost, false}}, "'p2.csv'"}},
         "p1 vs. p2 of 'p2.csv' is no game of playoff round 2 of the bracket",
         {}},
        {"an earlier round without a result",
         {{{{"p1", "p4", Result::kHost, false}, {"p2", "p3", Result::kNone, false}}, "'p1.csv'"},
          {{{"p1", "p3", Result::kHost, false}}, "'p2.csv'"}},
         "p2 vs. p3 of 'p1.csv' has no result, and the playoff rounds after it need the winner",
         {}},
        {"a round after the final",
         {first,
          {{{"p1", "p3", Result::kHost, false}}, "'p2.csv'"},
          {{{"p1", "p3", Result::kHost, false}}, "'p3.csv'"}},
         "'p3.csv' comes after the playoffs ended",
         {}},
        {"the latest round without every result",
         {{{{"p1", "p4", Result::kNone, false}, {"p2", "p3", Result::kNone, false}}, "'p1.csv'"}},
         "",
         {"p1 vs. p4", "p2 vs. p3"}},
    };
    for (const Case& c : cases) {
        const Progress progress = Follow(bracket, Field(4), c.rounds);
        EXPECT_EQ(progress.refusal, c.refusal) << c.name;
        EXPECT_EQ(progress.missing, c.missing) << c.name;
        EXPECT_FALSE(progress.next.has_value()) << c.name;
        EXPECT_FALSE(progress.over) << c.name;
    }
}

Standings StandingsOf(std::vector<std::pair<const char*, std::size_t>> rows,
                      std::size_t withdrawn = 0) {
    Standings standings;
    for (const auto& [name, rank] : rows) {
        Standing row;
        row.name = name;
        row.rank = rank;
        row.withdrawn = withdrawn-- == 1;
        standings.rows.push_back(row);
    }
    return standings;
}

// The cut: the best who have not withdrawn, seeded by the standings, able to host as the
// roster says; a tie at the cut said; too few or too many refused.
TEST(Playoffs, Cut) {
    // Bea (rank 2) withdrew; Cid and Dan share rank 3, across the cut of 2.
    const Standings standings =
        StandingsOf({{"Ann", 1}, {"Bea", 2}, {"Cid", 3}, {"Dan", 3}, {"Eve", 5}}, 2);
    const std::vector<RosterPlayer> roster{
        {"Ann", true}, {"Cid", false}, {"Dan", true}, {"Eve", true}};
    const Cut two = CutField(standings, roster, 2);
    EXPECT_EQ(two.refusal, "");
    ASSERT_EQ(two.entrants.size(), 2U);
    EXPECT_EQ(two.entrants[0].name, "Ann");
    EXPECT_EQ(two.entrants[1].name, "Cid");
    EXPECT_FALSE(two.entrants[1].canHost);
    EXPECT_EQ(two.notice,
              "seeds 2 and 3 share rank 3 (Cid, Dan): the cut goes by the standings' order");
    const Cut three = CutField(standings, roster, 3);
    EXPECT_EQ(three.notice, "");
    EXPECT_EQ(three.entrants.back().name, "Dan");
    EXPECT_EQ(CutField(standings, roster, 4).notice, "");
    EXPECT_EQ(
        CutField(standings, roster, 5).refusal,
        "a cut of 5 needs 5 players, and the standings have 4 players who have not withdrawn");
    EXPECT_EQ(CutField(standings, roster, 1).refusal, "a cut takes at least 2 players");
}

struct Written {
    const char* host;
    const char* guest;  // "" for a free round
    Result result;
};

void AddRound(History& history, const std::vector<Written>& records, const char* place,
              bool playoff = false) {
    EarlierRound round;
    round.place = place;
    round.playoff = playoff;
    for (const Written& record : records) {
        const Reading reading{history.names.Add(record.host), history.names.Add(record.guest),
                              false, record.result};
        round.AddRecord(std::span(&reading, 1));
    }
    history.rounds.push_back(std::move(round));
}

// Six players, two Swiss rounds: Ann 2 (Buchholz 1), Eve 2 (0), Cid 1 (3), Dan 1 (1),
// Bea 0 (4), Fay 0 (3).
History SwissRounds() {
    History history;
    AddRound(history,
             {{"Ann", "Bea", Result::kHost},
              {"Cid", "Dan", Result::kHost},
              {"Eve", "Fay", Result::kHost}},
             "'r1.csv'");
    AddRound(history,
             {{"Ann", "Cid", Result::kHost},
              {"Eve", "Bea", Result::kHost},
              {"Dan", "Fay", Result::kHost}},
             "'r2.csv'");
    return history;
}

std::vector<std::string> Names(const Standings& standings) {
    std::vector<std::string> names;
    for (std::size_t r = 0; r < standings.rows.size(); ++r) {
        const Standing& row = standings.rows[r];
        names.push_back(std::to_string(row.rank) + " " + row.name +
                        (standings.reached.empty() ? "" : " " + standings.reached[r]));
    }
    return names;
}

// From the Swiss rounds to the champion, the playoff rounds told apart from the Swiss
// ones, marked or not; a player who withdraws after the cut loses by walkover.
TEST(TourneyPlayoffs, FromTheSwissRoundsToTheChampion) {
    const playoffs::Setup cutToFour{4, {}};
    const std::vector<std::string> roster{"Ann", "Bea", "Cid*", "Dan", "Eve", "Fay"};
    History history = SwissRounds();
    TourneyPlayoffs playoffs = FollowPlayoffs(history, roster, PointScheme{}, cutToFour);
    ASSERT_EQ(playoffs.refusal, "");
    EXPECT_EQ(playoffs.swissRounds, 2U);
    ASSERT_TRUE(playoffs.progress.next.has_value());
    std::vector<std::string> pairs;
    for (const Game& game : playoffs.progress.next->games) {
        pairs.push_back(playoffs.entrants[game.host - 1].name + "-" +
                        playoffs.entrants[game.guest - 1].name);
    }
    EXPECT_EQ(pairs, (std::vector<std::string>{"Ann-Dan", "Eve-Cid"}));

    // The first playoff round as csv, which carries no mark: its pairs are the bracket's.
    AddRound(history, {{"Ann", "Dan", Result::kHost}, {"Eve", "Cid", Result::kGuest}}, "'p1.csv'");
    playoffs = FollowPlayoffs(history, roster, PointScheme{}, cutToFour);
    ASSERT_EQ(playoffs.refusal, "");
    EXPECT_EQ(playoffs.swissRounds, 2U);
    ASSERT_TRUE(playoffs.progress.next.has_value());
    ASSERT_EQ(playoffs.progress.next->games.size(), 1U);
    // Cid cannot host: Ann hosts the final as the better seed anyway.
    EXPECT_EQ(playoffs.progress.next->games[0].host, 1U);
    EXPECT_EQ(playoffs.progress.next->games[0].guest, 3U);

    // Ann leaves before the final: she loses it by walkover, and is still seed 1.
    const std::vector<std::string> withoutAnn{"Bea", "Cid*", "Dan", "Eve", "Fay"};
    playoffs = FollowPlayoffs(history, withoutAnn, PointScheme{}, cutToFour);
    ASSERT_EQ(playoffs.refusal, "");
    ASSERT_TRUE(playoffs.progress.next.has_value());
    EXPECT_TRUE(playoffs.progress.next->games[0].walkover);
    EXPECT_EQ(playoffs.progress.next->games[0].result, Result::kGuest);

    AddRound(history, {{"Ann", "Cid", Result::kGuest}}, "'p2.json'", true);
    playoffs = FollowPlayoffs(history, roster, PointScheme{}, cutToFour);
    ASSERT_EQ(playoffs.refusal, "");
    EXPECT_TRUE(playoffs.progress.over);
    const Standings swiss = SwissStandings(history, playoffs.swissRounds, roster, PointScheme{});
    EXPECT_EQ(Names(swiss),
              (std::vector<std::string>{"1 Ann", "2 Eve", "3 Cid", "4 Dan", "5 Bea", "6 Fay"}));
    EXPECT_EQ(Names(FinalStandings(playoffs, swiss)),
              (std::vector<std::string>{"1 Cid champion", "2 Ann final", "3 Eve semifinal",
                                        "3 Dan semifinal", "5 Bea ", "6 Fay "}));
}

TEST(TourneyPlayoffs, RefusesACutBeforeTheSwissResults) {
    History history = SwissRounds();
    history.rounds[1].readings[2].result = Result::kNone;
    const TourneyPlayoffs playoffs = FollowPlayoffs(history, std::nullopt, PointScheme{}, {4, {}});
    EXPECT_EQ(playoffs.refusal,
              "the cut needs the result of every pair of the Swiss rounds, 'r2.csv': 1 pair has "
              "none: Dan vs. Fay");
    EXPECT_FALSE(playoffs.contradicted);

    history = SwissRounds();
    history.playoffs = playoffs::Setup{4, {}};
    EXPECT_EQ(ResolveSetup(history, std::nullopt).setup, history.playoffs);
    EXPECT_EQ(ResolveSetup(history, playoffs::Setup{4, {}}).refusal, "");
    EXPECT_EQ(
        ResolveSetup(history, playoffs::Setup{8, {Elimination::kDouble, false, false}}).refusal,
        "the rounds' playoffs are a cut of 4, single elimination, not a cut of 8, double "
        "elimination: the playoffs keep the setup of their first round");
}

// A playoff round as written, in each format, read back: the same games and results, and in
// json the mark, the setup and the walkovers; the bracket follows it as it followed the round.
TEST(TourneyPlayoffs, PlayoffRoundsReadBackAsWritten) {
    const playoffs::Setup setup{5, {Elimination::kDouble, false, true}};
    std::vector<Entrant> entrants = Field(5);
    entrants[0].name = "Ann \"the first\", of \xE2\x80\xA8 two";
    entrants[4].withdrawn = true;  // 4 - 5: a walkover
    entrants[3].canHost = false;
    entrants[4].canHost = false;
    const Bracket bracket = BuildBracket(5, setup.options);
    const Progress first = Follow(bracket, entrants, {});
    ASSERT_TRUE(first.next.has_value());
    const PlayoffRound round{setup, entrants, *first.next};
    for (const Format format : {Format::kText, Format::kCsv, Format::kJson}) {
        StringSink written;
        WritePlayoffRound(format, round, "\n", written);
        History history;
        ASSERT_EQ(ReadRounds(written.text, history, "'p1'"), "") << written.text;
        ASSERT_EQ(history.rounds.size(), 1U);
        const EarlierRound& read = history.rounds[0];
        const bool json = format == Format::kJson;
        EXPECT_EQ(read.playoff, json);
        EXPECT_EQ(history.playoffs, json ? std::optional(setup) : std::nullopt);
        ASSERT_EQ(read.Records().size(), 1U) << written.text;
        // A text line may read more ways: "p4 vs. p5 (need a host)" reads as a guest named
        // "p5 (need a host)" too.
        const Reading& game = read.readings.back();
        EXPECT_EQ(history.names[game.host], "p4");
        EXPECT_EQ(history.names[game.guest], "p5");
        EXPECT_TRUE(game.needsHost);
        EXPECT_EQ(game.result, format == Format::kText ? Result::kNone : Result::kHost);
        EXPECT_EQ(game.walkover, json);
    }
    StringSink json;
    WritePlayoffRound(Format::kJson, round, "\n", json);
    EXPECT_EQ(
        json.text,
        "{\n"
        "  \"stage\": \"playoff\",\n"
        "  \"playoffs\": {\"cut\": 5, \"elimination\": \"double\", \"third_place\": false, "
        "\"single_grand_final\": true},\n"
        "  \"round\": 1,\n"
        "  \"pairs\": [\n"
        "    {\"host\": \"p4\", \"guest\": \"p5\", \"needs_host\": true, \"bracket\": \"W1-2\", "
        "\"seeds\": [4, 5], \"result\": \"host\", \"walkover\": true}\n"
        "  ],\n"
        "  \"byes\": [\"Ann \\\"the first\\\", of \\u2028 two\", \"p2\", \"p3\"],\n"
        "  \"free_round\": null\n"
        "}\n");

    // A file that keeps other playoffs than the rounds before it is refused.
    History history;
    ASSERT_EQ(ReadRounds(json.text, history, "'p1.json'"), "");
    std::string other = json.text;
    other.replace(other.find("\"cut\": 5"), 8, "\"cut\": 6");
    EXPECT_EQ(ReadRounds(other, history, "'p2.json'"),
              "its playoffs ({\"cut\": 6, \"elimination\": \"double\", \"third_place\": false, "
              "\"single_grand_final\": true}) are not those of the rounds read before it "
              "({\"cut\": 5, \"elimination\": \"double\", \"third_place\": false, "
              "\"single_grand_final\": true})");
    for (
        const char* wrong :
        {R"("stage": "final")", R"("stage": "playoff", "playoffs": {"cut": 1})",
         R"("stage": "playoff", "playoffs": {"cut": 4, "elimination": "double", "third_place": true})",
         R"("stage": "playoff", "playoffs": {"cut": 4, "elimination": "triple"})",
         R"("stage": "playoff", "pairs": [{"host": "A", "guest": "B", "walkover": 1}])"}) {
        History fresh;
        const std::string text =
            std::string("{") + wrong +
            (std::string_view(wrong).find("pairs") == std::string_view::npos ? R"(, "pairs": []})"
                                                                             : "}");
        EXPECT_NE(ReadRounds(text, fresh), "") << text;
    }
}

}  // namespace
}  // namespace vandrel::tourney::playoffs
