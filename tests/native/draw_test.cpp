/*
 * Checks how the engine splits a roster into hosts and non-hosts, stirs both lists with a seeded
 * generator and pairs them. Lines enter through intake::TakeLine; Split, Shuffle and Pair then run
 * one by one, or together through DrawAndPair, and the results are read back from the lists, the
 * matches and the written text. Expected values are either worked out by hand or computed by the
 * plain reference functions. The engine's state outlives a single test, so each one begins by
 * clearing it through Intake, directly or by way of Generate.
 */
#include "draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "generator.h"
#include "intake.h"
#include "reference_engine.h"
#include "written_draw.h"

namespace vandrel {
namespace {

using testing::ReferenceLines;
using testing::ReferenceSplit;
using testing::ReferenceStir;
using Texts = std::vector<std::string>;

// Clears the old roster and the old draw before taking the lines, so a test does not depend on
// what ran before it.
void Intake(const Texts& lines) {
    intake::Clear();
    draw::Clear();
    for (const std::string& line : lines) {
        intake::TakeLine(line);
    }
}

std::string Player(std::size_t i) {
    std::string name = "p";
    name += std::to_string(i);
    return name;
}

// The engine keeps the finished draw after the return, so a caller can go on to read the roster,
// the lists and the text of the same draw.
Texts Generate(const Texts& lines, std::uint32_t seed) {
    Intake(lines);
    draw::DrawAndPair([seed] { return seed; });
    return testing::WrittenLines();
}

// The worked draws: the five players seeded with 0, and one host and three non-hosts
// seeded with 1.
TEST(Draw, WorkedDrawSeed0) {
    EXPECT_EQ(Generate({"Anna", "Bob*", "Cleo", "Dan*", "Eve"}, 0),
              (Texts{"Cleo vs. Dan", "Anna vs. Bob", "Eve gets a free round."}));
    // After a draw the roster holds the stirred hosts followed by the stirred non-hosts. The
    // matches follow from it: first host Cleo with last non-host Dan, then Anna with Bob, and Eve
    // is left.
    EXPECT_EQ(intake::Roster().ToVector(), (Texts{"Cleo", "Anna", "Eve", "Bob", "Dan"}));
    EXPECT_EQ(draw::HostsList().ToVector(), (Texts{"Cleo", "Anna", "Eve"}));
    EXPECT_EQ(draw::NonHostsList().ToVector(), (Texts{"Bob", "Dan"}));
    EXPECT_EQ(testing::WrittenDraw("\r\n"),
              "Cleo vs. Dan\r\nAnna vs. Bob\r\nEve gets a free round.\r\n");
}

TEST(Draw, WorkedDrawSeed1) {
    EXPECT_EQ(Generate({"Hal", "Bob*", "Dan*", "Finn*"}, 1),
              (Texts{"Hal vs. Bob", "Finn vs. Dan (need a host)"}));
    // Hal takes Bob, the last of the non-hosts Finn, Dan, Bob. The remaining two are paired with
    // each other, first against last, and need a host.
    EXPECT_EQ(intake::Roster().ToVector(), (Texts{"Hal", "Finn", "Dan", "Bob"}));
    EXPECT_EQ(testing::WrittenDraw("\r\n"), "Hal vs. Bob\r\nFinn vs. Dan (need a host)\r\n");
}

TEST(Draw, TheSeedIsReadAfterTheSplitAndBeforeTheShuffle) {
    Intake({"Anna", "Bob*", "Cleo"});
    int reads = 0;
    draw::DrawAndPair([&] {
        ++reads;
        // These checks run inside the seed function, so they see the lists at the moment the seed
        // is read: already filled, but still in roster order.
        EXPECT_EQ(draw::HostsList().ToVector(), (Texts{"Anna", "Cleo"}));
        EXPECT_EQ(draw::NonHostsList().ToVector(), Texts{"Bob"});
        return 0U;
    });
    EXPECT_EQ(reads, 1);
}

// Shuffle seeds the thread's generator once and stirs the hosts, then the non-hosts, from
// that one sequence; an empty list takes no draws. The plain rules give each list's order
// and where the sequence stands afterwards.
struct StirCase {
    const char* what;
    Texts roster;
};

class Stirring : public ::testing::TestWithParam<StirCase> {};

TEST_P(Stirring, FollowsThePlainRules) {
    const Texts& roster = GetParam().roster;
    Intake(roster);
    draw::Split();
    draw::Shuffle(5);
    // The reference lists are changed in place by the two stirs below, starting from the same
    // split as the engine's.
    auto [hosts, nonHosts] = ReferenceSplit(roster);
    Generator expected(5);
    // Hosts must come first, as both stirs draw from one generator and the second continues where
    // the first stopped.
    ReferenceStir(hosts, expected);
    ReferenceStir(nonHosts, expected);
    EXPECT_EQ(draw::HostsList().ToVector(), hosts) << GetParam().what;
    EXPECT_EQ(draw::NonHostsList().ToVector(), nonHosts) << GetParam().what;
    // Equal next values show that the engine took as many draws as the rules ask for, which the
    // order of the lists alone would not prove.
    EXPECT_EQ(ThreadGenerator().Next(), expected.Next()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Draw, Stirring,
                         ::testing::Values(StirCase{"one entry in each list", {"Anna", "Bob*"}},
                                           StirCase{"several in each list",
                                                    {"a", "b*", "c", "d*", "e", "f*", "g"}},
                                           StirCase{"no non-hosts", {"a", "b", "c", "d", "e"}},
                                           StirCase{"no hosts", {"a*", "b*", "c*", "d*", "e*"}},
                                           StirCase{"empty roster", {}}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Pair without a shuffle lays out the lists in roster order, which makes the layout
// rules visible.
struct LayoutCase {
    const char* what;
    Texts roster;
    Texts lines;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

// Hosts from the front meet non-hosts from the back. Whoever is left in the longer list is paired
// first against last, and a single one in the middle gets the free round. With host h and
// non-hosts a to d, h meets d, a meets c and b is left.
TEST_P(Layout, PairsFromTheOutsideIn) {
    Intake(GetParam().roster);
    draw::Split();
    draw::Pair();
    EXPECT_EQ(testing::WrittenLines(), GetParam().lines) << GetParam().what;
}

// The marker counts only as the very last character: "a* " ends in a blank, so that player is a
// host and keeps the asterisk in the name.
INSTANTIATE_TEST_SUITE_P(
    Draw, Layout,
    ::testing::Values(LayoutCase{"empty roster", {}, {}},
                      LayoutCase{"one entry", {"Solo"}, {"Solo gets a free round."}},
                      LayoutCase{"one non-host", {"Solo*"}, {"Solo gets a free round."}},
                      LayoutCase{"four non-hosts",
                                 {"a*", "b*", "c*", "d*"},
                                 {"a vs. d (need a host)", "b vs. c (need a host)"}},
                      LayoutCase{"four hosts", {"a", "b", "c", "d"}, {"a vs. d", "b vs. c"}},
                      LayoutCase{"one host, three non-hosts",
                                 {"x*", "h", "y*", "z*"},
                                 {"h vs. z", "x vs. y (need a host)"}},
                      LayoutCase{"three hosts, two non-hosts",
                                 {"a", "x*", "b", "y*", "c"},
                                 {"a vs. y", "b vs. x", "c gets a free round."}},
                      LayoutCase{"one host, two non-hosts",
                                 {"a*", "h", "b*"},
                                 {"h vs. b", "a gets a free round."}},
                      LayoutCase{"non-host gets the free round",
                                 {"h", "a*", "b*", "c*", "d*"},
                                 {"h vs. d", "a vs. c (need a host)", "b gets a free round."}},
                      LayoutCase{"two asterisks keep one", {"h", "x**"}, {"h vs. x*"}},
                      LayoutCase{"blank after marker hosts", {"a* ", "b*"}, {"a*  vs. b"}},
                      LayoutCase{"two entries", {"b*", "a"}, {"a vs. b"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Draw, EmptyRosterGivesEmptyPairingText) {
    // Two lines are taken but neither holds a name, so the draw has to cope with an empty roster.
    EXPECT_TRUE(Generate({"", ""}, 3).empty());
    EXPECT_EQ(testing::WrittenDraw("\r\n"), "");
}

TEST(Draw, ClearEmptiesTheDrawLists) {
    Generate({"a", "b*", "c"}, 0);
    draw::Clear();
    EXPECT_TRUE(draw::HostsList().Empty());
    EXPECT_TRUE(draw::NonHostsList().Empty());
}

TEST(Draw, SameSeedSameLines) {
    const Texts roster{"a", "b*", "c", "d", "e*", "f", "g*"};
    const Texts first = Generate(roster, 4711);
    EXPECT_EQ(Generate(roster, 4711), first);
}

TEST(Draw, AgreesWithThePlainRulesOnRandomRosters) {
    // The fixed seed gives the same rosters on every run, so a failure can be repeated.
    std::mt19937 random(99);
    for (const std::size_t size : {1U, 2U, 3U, 5U, 8U, 33U, 100U, 2500U, 5000U}) {
        for (int round = 0; round < 5; ++round) {
            Texts roster;
            for (std::size_t i = 0; i < size; ++i) {
                // Roughly one player in three becomes a non-host. The number in the name keeps the
                // players distinct.
                roster.push_back(Player(i) + (random() % 3 == 0 ? "*" : ""));
            }
            const auto seed = static_cast<std::uint32_t>(random());
            ASSERT_EQ(Generate(roster, seed), ReferenceLines(roster, seed))
                << size << " players, seed " << seed;
        }
    }
}

// No draw exceeds 32767, so in a long list no entry above that position ever moves; and
// 1000 exchanges move at most 2000 entries.
TEST(Draw, LongListsKeepMostPositions) {
    // No name has a marker, so all 40000 players are hosts and the host list starts out equal to
    // the roster. The length goes beyond position 32767 on purpose.
    Texts roster;
    for (int i = 0; i < 40000; ++i) {
        roster.push_back(Player(i));
    }
    Intake(roster);
    draw::Split();
    draw::Shuffle(12345);
    const NameList& hosts = draw::HostsList();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < roster.size(); ++i) {
        if (hosts[i] == roster[i]) {
            ++kept;
        } else {
            ASSERT_LE(i, 32767U);
        }
    }
    // An exchange touches two positions, so at least 40000 - 2000 = 38000 entries must still be in
    // place.
    EXPECT_GE(kept, roster.size() - 2000);
}

TEST(Draw, RosterHoldsTheDrawOrderWithoutMarkers) {
    Generate({"a*", "b", "c**", "d"}, 77);
    const Texts order = intake::Roster().ToVector();
    ASSERT_EQ(order.size(), 4U);
    // b and d are the two hosts, so they fill the first half of the roster. Both halves are sorted
    // because only membership is checked here, not the order that the seed gives.
    Texts hosts(order.begin(), order.begin() + 2);
    Texts nonHosts(order.begin() + 2, order.end());
    std::sort(hosts.begin(), hosts.end());
    std::sort(nonHosts.begin(), nonHosts.end());
    EXPECT_EQ(hosts, (Texts{"b", "d"}));
    EXPECT_EQ(nonHosts, (Texts{"a", "c*"}));
}

// What the engine shows after a draw, all of it.
struct Observed {
    Texts roster;
    Texts hosts;
    Texts nonHosts;
    Texts lines;
    Texts matches;
    std::string freeRound;

    // The defaulted comparison covers each member, so a field added later is compared without
    // further work.
    bool operator==(const Observed&) const = default;
};

Observed Observe() {
    Observed seen;
    for (std::size_t k = 0; k < draw::MatchCount(); ++k) {
        const draw::Match match = draw::MatchAt(k);
        // A match becomes one text, host and guest with a slash between them, plus an exclamation
        // mark if it needs a host, as in "a/b!".
        seen.matches.push_back(std::string(match.host) + "/" + std::string(match.guest) +
                               (match.needsHost ? "!" : ""));
    }
    seen.freeRound = draw::FreeRoundPlayer();
    seen.lines = testing::WrittenLines();
    seen.roster = intake::Roster().ToVector();
    seen.hosts = draw::HostsList().ToVector();
    seen.nonHosts = draw::NonHostsList().ToVector();
    return seen;
}

// The draw order is written when first read. Whatever comes next,
// the engine must show what it would have shown had they been read at once.
TEST(Draw, WhatIsReadLaterIsWhatWouldHaveBeenReadAtOnce) {
    const Texts roster{"a*", "b", "c", "d*", "e", "f*", "g"};
    // Each step follows a finished draw and either reads it, changes it or replaces it, which is
    // where an order not yet written could get lost.
    const std::vector<std::pair<std::string, std::function<void()>>> nextSteps{
        {"nothing", [] {}},
        {"matches read first", [] { draw::MatchAt(0); }},
        {"another stir", [] { draw::Shuffle(99); }},
        {"another split", [] { draw::Split(); }},
        {"another pair", [] { draw::Pair(); }},
        {"the draw cleared", [] { draw::Clear(); }},
        {"one more line", [] { intake::TakeLine("h*"); }},
        {"a second draw", [] { draw::DrawAndPair([] { return 5U; }); }},
        {"intake cleared", [] { intake::Clear(); }},
    };
    for (const auto& [name, next] : nextSteps) {
        Intake(roster);
        draw::DrawAndPair([] { return 31U; });
        // The only difference between the two runs: reading the roster here makes the engine write
        // the draw order before the next step.
        intake::Roster();
        next();
        const Observed readAtOnce = Observe();
        // The second run starts again from the same lines and seed but leaves the roster unread,
        // so the step meets a draw whose order is still to be written.
        Intake(roster);
        draw::DrawAndPair([] { return 31U; });
        next();
        EXPECT_TRUE(Observe() == readAtOnce) << name;
    }
}

}  // namespace
}  // namespace vandrel
