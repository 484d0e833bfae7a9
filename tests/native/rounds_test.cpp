#include "past.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "spelled_rounds.h"

namespace vandrel::tourney {
namespace {

History WithRounds(const std::vector<TextRound>& rounds) {
    History history;
    for (const TextRound& round : rounds) {
        AddRound(history, round);
    }
    return history;
}

using PairSet = std::set<std::pair<std::size_t, std::size_t>>;

// A roster of named players; `kinds` holds h for a host and n for a player who cannot host.
// The roster's views point into `names`, so a Players is never copied.
class Players {
public:
    Players(std::vector<std::string> names, const std::string& kinds) : names_(std::move(names)) {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            roster_.push_back({names_[i], kinds[i] == 'h'});
        }
    }
    explicit Players(const std::string& kinds) : Players(Numbered(kinds.size()), kinds) {}
    Players(const Players&) = delete;
    Players& operator=(const Players&) = delete;

    [[nodiscard]] std::span<const RosterPlayer> Roster() const { return roster_; }
    [[nodiscard]] const std::string& Name(std::size_t i) const { return names_[i]; }

    // One earlier round (a set of records, not necessarily a whole round) as the reader
    // gives it: pairs by position, the host first, and free rounds.
    [[nodiscard]] TextRound Round(const std::vector<std::pair<std::size_t, std::size_t>>& pairs,
                                  const std::vector<std::size_t>& free = {}) const {
        TextRound round;
        for (const auto& [host, guest] : pairs) {
            round.records.push_back({TextReading{names_[host], names_[guest], false}});
        }
        for (const std::size_t player : free) {
            round.records.push_back({TextReading{names_[player], "", false}});
        }
        return round;
    }

    // A history that has every pair met but those of `left`.
    [[nodiscard]] History AllMetBut(const PairSet& left) const {
        std::vector<std::pair<std::size_t, std::size_t>> met;
        for (std::size_t u = 0; u < names_.size(); ++u) {
            for (std::size_t v = u + 1; v < names_.size(); ++v) {
                if (!left.contains({u, v})) {
                    met.emplace_back(u, v);
                }
            }
        }
        return WithRounds({Round(met)});
    }

    [[nodiscard]] TextRound Played(const tourney::Round& round) const {
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        for (const RoundPair& pair : round.pairs) {
            pairs.emplace_back(pair.host, pair.guest);
        }
        std::vector<std::size_t> free;
        if (round.freeRound) {
            free.push_back(*round.freeRound);
        }
        TextRound earlier = Round(pairs, free);
        for (std::size_t i = 0; i < round.pairs.size(); ++i) {
            earlier.records[i][0].needsHost = round.pairs[i].needsHost;
        }
        return earlier;
    }

private:
    static std::vector<std::string> Numbered(std::size_t count) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i) {
            std::string name = "p";
            name += std::to_string(i);
            names.push_back(std::move(name));
        }
        return names;
    }

    std::vector<std::string> names_;
    std::vector<RosterPlayer> roster_;
};

PairSet Unordered(const Round& round) {
    PairSet pairs;
    for (const RoundPair& pair : round.pairs) {
        pairs.emplace(std::min(pair.host, pair.guest), std::max(pair.host, pair.guest));
    }
    return pairs;
}

// Histories built so that exactly one round keeps the rules: the matching, the sitter, or
// both are forced, whatever the seed.
struct ForcedCase {
    const char* what;
    std::string kinds;
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> rounds;
    std::vector<std::size_t> freeRounds;  // one earlier free round each
    PairSet pairs;
    std::optional<std::size_t> sitter;
};

TEST(NextRound, FindsTheOneRoundThatKeepsTheRules) {
    const std::vector<ForcedCase> cases = {
        {"a host alone sits out", "h", {}, {}, {}, 0},
        {"a player who cannot host alone sits out", "n", {}, {}, {}, 0},
        {"two who cannot host meet, needing a host", "nn", {}, {}, {{0, 1}}, std::nullopt},
        {"the one perfect matching left",
         "hhhh",
         {{{0, 1}, {2, 3}}, {{0, 2}, {1, 3}}},
         {},
         {{0, 3}, {1, 2}},
         std::nullopt},
        {"the only player without a free round sits out", "hhhhh", {}, {0, 1, 2, 3}, {}, 4},
        {"hosts no more than the pairs: a player who cannot host sits out, the one due",
         "hhnnn",
         {},
         {2, 3},
         {},
         4},
        {"the one who met everyone sits out",
         "hhhhh",
         {{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 3}, {1, 4}, {2, 3}, {2, 4}}},
         {},
         {{1, 2}, {3, 4}},
         0},
        {"two hosts of four never meet: the rest would need a host",
         "hhnn",
         {{{0, 2}, {1, 3}}},
         {},
         {{0, 3}, {1, 2}},
         std::nullopt},
        {"more hosts than pairs: two who cannot host never meet",
         "hhhnn",
         {{{0, 3}, {1, 4}, {0, 4}}},
         {1, 2, 3, 4},
         {{1, 3}, {2, 4}},
         0},
    };
    for (const ForcedCase& c : cases) {
        const Players players(c.kinds);
        History history;
        for (const auto& pairs : c.rounds) {
            AddRound(history, players.Round(pairs));
        }
        AddRound(history, players.Round({}, c.freeRounds));
        for (std::uint32_t seed = 0; seed < 20; ++seed) {
            const NextRoundResult result = NextRound(players.Roster(), history, seed, false);
            ASSERT_TRUE(result.found) << c.what;
            if (!c.pairs.empty()) {
                EXPECT_EQ(Unordered(result.round), c.pairs) << c.what << ", seed " << seed;
            }
            EXPECT_EQ(result.round.freeRound, c.sitter) << c.what << ", seed " << seed;
        }
    }
}

// No round keeps the rules: refused with the best round's counts, or, with repeats allowed,
// that round. Pairs that need a host are never the way out.
struct RefusedCase {
    const char* what;
    std::string kinds;
    std::vector<std::pair<std::size_t, std::size_t>> met;
    std::vector<std::size_t> freeRounds;
    std::size_t repeatedPairs;
    std::size_t repeatedFreeRounds;
};

TEST(NextRound, GivesAnEmptyRosterAnEmptyRound) {
    const NextRoundResult result = NextRound({}, History{}, 1, false);
    EXPECT_TRUE(result.found);
    EXPECT_TRUE(result.round.pairs.empty());
    EXPECT_FALSE(result.round.freeRound);
}

std::string FixtureText(const std::string& name) {
    std::ifstream file(std::string(VANDREL_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A long tourney (36 players, 9 who cannot host, 37 rounds) where a good round with repeats
// repeats 13 pairs and the fewest there are is 11: the refusal and the round with repeats
// both say 11, whatever the seed.
TEST(NextRound, RepeatsTheFewestPairsInALongTourney) {
    History history;
    ASSERT_EQ(ReadRounds(FixtureText("allow-repeats-36/tourney.json"), history), "");
    std::vector<std::string> lines;
    std::istringstream text(FixtureText("allow-repeats-36/roster.txt"));
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    std::vector<RosterPlayer> roster;
    for (const std::string& line : lines) {
        const bool canHost = !line.ends_with('*');
        roster.push_back(
            {std::string_view(line).substr(0, line.size() - (canHost ? 0 : 1)), canHost});
    }
    ASSERT_EQ(roster.size(), 36U);
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        for (const bool allowRepeats : {false, true}) {
            const NextRoundResult result = NextRound(roster, history, seed, allowRepeats);
            EXPECT_EQ(result.found, allowRepeats) << "seed " << seed;
            EXPECT_EQ(result.round.repeatedPairs, 11U) << "seed " << seed;
            EXPECT_EQ(result.round.repeatedFreeRounds, 0U) << "seed " << seed;
        }
    }
}

TEST(NextRound, RefusesWithTheFewestRepeats) {
    const std::vector<RefusedCase> cases = {
        {"every pair of four met",
         "hhhh",
         {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}},
         {},
         2,
         0},
        {"a host met both who cannot host; two hosts meeting would leave a pair needing one",
         "hhnn",
         {{0, 2}, {0, 3}},
         {},
         1,
         0},
        {"a repeated pair counts before a second free round", "hhh", {{0, 1}}, {0, 1}, 0, 1},
        {"a second free round only where no one due can sit out",
         "hhh",
         {{0, 1}, {0, 2}, {1, 2}},
         {0},
         1,
         0},
    };
    for (const RefusedCase& c : cases) {
        const Players players(c.kinds);
        const History history = WithRounds({players.Round(c.met, c.freeRounds)});
        for (const bool allowRepeats : {false, true}) {
            const NextRoundResult result = NextRound(players.Roster(), history, 5, allowRepeats);
            EXPECT_EQ(result.found, allowRepeats) << c.what;
            EXPECT_EQ(result.round.repeatedPairs, c.repeatedPairs) << c.what;
            EXPECT_EQ(result.round.repeatedFreeRounds, c.repeatedFreeRounds) << c.what;
            for (const RoundPair& pair : result.round.pairs) {
                EXPECT_FALSE(pair.needsHost) << c.what;
            }
        }
    }
}

// A line of text that reads two ways: both pairs are avoided when both fit the roster, and
// the hosting counts only when one reading alone fits it.
TEST(NextRound, ReadsEveryWayALineReads) {
    const TextReading tomHostsJerryVsAnn{"Tom", "Jerry vs. Ann", false};
    const TextReading tomVsJerryHostsAnn{"Tom vs. Jerry", "Ann", false};
    const History ambiguous =
        WithRounds({TextRound{{{tomHostsJerryVsAnn, tomVsJerryHostsAnn}}, {}, {}}});
    {
        const Players players({"Tom", "Jerry vs. Ann", "Tom vs. Jerry", "Ann"}, "hhhh");
        History history = ambiguous;
        AddRound(history, players.Round({{0, 3}}));
        for (std::uint32_t seed = 0; seed < 10; ++seed) {
            const NextRoundResult result = NextRound(players.Roster(), history, seed, false);
            ASSERT_TRUE(result.found);
            EXPECT_EQ(Unordered(result.round), (PairSet{{0, 2}, {1, 3}}));
        }
    }
    {
        // Only "Tom" against "Jerry vs. Ann" fits: Tom hosted, so meets Eve or Bob as guest.
        const Players players({"Tom", "Jerry vs. Ann", "Eve", "Bob"}, "hhhh");
        for (std::uint32_t seed = 0; seed < 10; ++seed) {
            const NextRoundResult result = NextRound(players.Roster(), ambiguous, seed, false);
            ASSERT_TRUE(result.found);
            for (const RoundPair& pair : result.round.pairs) {
                EXPECT_NE(pair.host, 0u) << "seed " << seed;
                EXPECT_NE(pair.guest, 1u) << "seed " << seed;
            }
        }
    }
}

TEST(NextRound, CountsNamesOffTheRoster) {
    const Players players({"Anna", "Bob", "Cleo", "Dan"}, "hhhh");
    TextRound zedAndYan{
        {{{"Zed", "Anna", false}}, {{"Yan", "Zed", true}}, {{"Yan", "", false}}}, {}, {}};
    NextRoundResult result = NextRound(players.Roster(), WithRounds({zedAndYan}), 1, false);
    EXPECT_EQ(result.namesOffRoster, (std::vector<std::string>{"Zed", "Yan"}));
    EXPECT_TRUE(result.anyNameOnRoster);

    zedAndYan.records.erase(zedAndYan.records.begin());
    result = NextRound(players.Roster(), WithRounds({zedAndYan}), 1, false);
    EXPECT_EQ(result.namesOffRoster, (std::vector<std::string>{"Yan", "Zed"}));
    EXPECT_FALSE(result.anyNameOnRoster);
    EXPECT_TRUE(result.found);
}

// A pair that needed a host counts for neither side: A and B stay level, so some seed pairs
// A with C, who hosted once. Were A counted as a host, A and C, both a host up, could not
// meet while A-D and B-C were there.
TEST(NextRound, APairThatNeededAHostCountsForNeitherSide) {
    const Players players({"A", "B", "C", "D"}, "hhhh");
    History history = WithRounds({players.Round({{2, 3}})});
    AddRecord(history, history.rounds[0], {{"A", "B", true}});
    bool aMetC = false;
    for (std::uint32_t seed = 0; seed < 30; ++seed) {
        const NextRoundResult result = NextRound(players.Roster(), history, seed, false);
        ASSERT_TRUE(result.found);
        aMetC = aMetC || Unordered(result.round).contains({0, 2});
    }
    EXPECT_TRUE(aMetC);
}

// Three perfect matchings remain of the six players' pairs: the 6-cycle's two and one that
// uses the chord 0-3. After that one no round is left; the look-ahead never picks it.
TEST(NextRound, LooksOneRoundAhead) {
    const Players players("hhhhhh");
    const History history =
        players.AllMetBut({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {0, 5}, {0, 3}});
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        const NextRoundResult result = NextRound(players.Roster(), history, seed, false);
        ASSERT_TRUE(result.found);
        EXPECT_NE(Unordered(result.round), (PairSet{{0, 3}, {1, 2}, {4, 5}})) << "seed " << seed;
    }
}

TEST(NextRound, TheSeedChoosesAmongEquallyGoodRounds) {
    const Players players("hhhhhhhhhhhhhhhh");
    tourney::Round first;
    for (std::size_t i = 0; i < 16; i += 2) {
        first.pairs.push_back({i, i + 1, false});
    }
    const History history = WithRounds({players.Played(first)});
    std::set<PairSet> draws;
    for (std::uint32_t seed = 1000; seed < 1040; ++seed) {
        const NextRoundResult result = NextRound(players.Roster(), history, seed, false);
        ASSERT_TRUE(result.found);
        draws.insert(Unordered(result.round));
        EXPECT_EQ(Unordered(NextRound(players.Roster(), history, seed, false).round),
                  Unordered(result.round));
    }
    EXPECT_GE(draws.size(), 36u);
}

// One round written out. Nothing in a decision depends on the platform (no library
// shuffle or distribution, no unordered iteration, no floating point), so libstdc++, MinGW
// and Emscripten give this same round; a change here changes every later round a seed gives.
TEST(NextRound, GivesThisRoundForThisSeed) {
    const Players players("hhnhhnhhnhh");
    const History history =
        WithRounds({players.Round({{0, 2}, {1, 5}, {3, 8}, {4, 6}, {7, 9}}, {10})});
    const NextRoundResult result = NextRound(players.Roster(), history, 20261215, false);
    ASSERT_TRUE(result.found);
    const std::vector<std::pair<std::size_t, std::size_t>> expected = {
        {9, 0}, {6, 1}, {10, 4}, {7, 8}, {3, 2}};
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (const RoundPair& pair : result.round.pairs) {
        pairs.emplace_back(pair.host, pair.guest);
        EXPECT_FALSE(pair.needsHost);
    }
    EXPECT_EQ(pairs, expected);
    EXPECT_EQ(result.round.freeRound, std::optional<std::size_t>(5));
}

// Plays `rounds` rounds; returns how many were found before the first refusal, and each
// player's hosted count.
struct Played {
    std::size_t rounds = 0;
    std::vector<int> hosted;
};

Played PlayTourney(const Players& players, std::uint32_t seed, std::size_t rounds) {
    Played played;
    played.hosted.assign(players.Roster().size(), 0);
    History history;
    for (std::size_t r = 0; r < rounds; ++r) {
        const NextRoundResult result =
            NextRound(players.Roster(), history, seed + static_cast<std::uint32_t>(r), false);
        if (!result.found) {
            break;
        }
        for (const RoundPair& pair : result.round.pairs) {
            played.hosted[pair.host] += pair.needsHost ? 0 : 1;
        }
        AddRound(history, players.Played(result.round));
        ++played.rounds;
    }
    return played;
}

// Everyone hosts: a whole round robin, n - 1 rounds for an even count, n for an odd one
// (each player sitting out once). The look-ahead must finish at least 95 of 100.
TEST(NextRound, FinishesRoundRobins) {
    constexpr int kTourneys = 100;
    for (std::size_t n = 6; n <= 16; ++n) {
        const Players players(std::string(n, 'h'));
        const std::size_t length = n % 2 == 0 ? n - 1 : n;
        int finished = 0;
        for (int t = 0; t < kTourneys; ++t) {
            finished +=
                PlayTourney(players, static_cast<std::uint32_t>(t * 1000), length).rounds == length
                    ? 1
                    : 0;
        }
        std::printf("round robin of %zu players: %d of %d finished\n", n, finished, kTourneys);
        EXPECT_GE(finished, 95) << n << " players";
    }
}

// Players who cannot host, fewer of them than hosts: each meets a host every round and never
// the same host twice, and, with an odd count, sits out at most once while others have not;
// so a tourney has at most as many rounds as there are hosts, one more with an odd count,
// and it can have that many. Where the look-ahead falls short near the end, the round comes
// from a plan of every round left: every tourney here plays all of them, and the round
// after the last is refused.
TEST(NextRound, FinishesRoundRobinsWithPlayersWhoCannotHost) {
    struct Case {
        std::size_t players;
        std::size_t cannotHostEvery;  // one player in this many cannot host
        std::vector<std::uint32_t> seeds;
    };
    const std::vector<Case> cases = {
        {24, 4, {0, 101, 202, 303}},
        {32, 4, {0, 101, 202, 303}},
        {12, 4, {1, 2}},
        {20, 4, {4}},
        {64, 4, {7}},
        {24, 3, {8}},
        {32, 8, {10}},
        {18, 2, {12}},
        {33, 4, {13, 14}},
        {25, 3, {15}},
    };
    for (const Case& c : cases) {
        for (const std::uint32_t seed : c.seeds) {
            std::string kinds(c.players, 'h');
            for (std::size_t i = 0; i < c.players; ++i) {
                // Spread out, and differently for each seed.
                kinds[i] = (i * 7 + seed) % c.cannotHostEvery == 0 ? 'n' : 'h';
            }
            const auto hosts =
                static_cast<std::size_t>(std::count(kinds.begin(), kinds.end(), 'h'));
            const std::size_t ceiling = hosts + c.players % 2;
            const Players players(kinds);
            EXPECT_EQ(PlayTourney(players, seed, ceiling + 1).rounds, ceiling)
                << kinds << " seed " << seed;
        }
    }
}

// 16 players who all host, 10 rounds: each hosts 4 to 6 times; 5 when every balance stays
// within one of zero, which is what the draw aims for.
TEST(NextRound, SharesHosting) {
    constexpr int kTourneys = 50;
    const Players players(std::string(16, 'h'));
    int exactlyFive = 0;
    for (int t = 0; t < kTourneys; ++t) {
        const Played played = PlayTourney(players, static_cast<std::uint32_t>(t * 7919), 10);
        ASSERT_EQ(played.rounds, 10u);
        for (const int hosted : played.hosted) {
            EXPECT_GE(hosted, 4);
            EXPECT_LE(hosted, 6);
        }
        exactlyFive +=
            std::all_of(played.hosted.begin(), played.hosted.end(), [](int h) { return h == 5; })
                ? 1
                : 0;
    }
    std::printf("16 players, 10 rounds: everyone hosted exactly 5 times in %d of %d tourneys\n",
                exactlyFive, kTourneys);
}

}  // namespace
}  // namespace vandrel::tourney
