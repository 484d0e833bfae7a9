#include "by_score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "random.h"
#include "weighted_matching.h"

namespace vandrel::pairing {
namespace {

// --- The matcher alone: the cheapest of the largest matchings, by trying every matching.

struct SmallGraph {
    std::size_t n = 0;
    std::vector<CostedEdge> edges;
};

// (pairs, total cost) of the best matching: the most pairs, then the least cost.
std::pair<std::size_t, Cost> Best(const SmallGraph& graph) {
    std::pair<std::size_t, Cost> best{0, Cost{}};
    std::vector<int> used(graph.n, 0);
    std::function<void(std::size_t, std::size_t, Cost)> walk = [&](std::size_t from,
                                                                   std::size_t pairs, Cost cost) {
        if (pairs > best.first || (pairs == best.first && cost < best.second)) {
            best = {pairs, cost};
        }
        for (std::size_t k = from; k < graph.edges.size(); ++k) {
            const CostedEdge& e = graph.edges[k];
            if (used[e.u] == 0 && used[e.v] == 0) {
                used[e.u] = used[e.v] = 1;
                walk(k + 1, pairs + 1, cost + e.cost);
                used[e.u] = used[e.v] = 0;
            }
        }
    };
    walk(0, 0, Cost{});
    return best;
}

TEST(CheapestLargestMatching, MatchesEveryMatchingTriedOneByOne) {
    SeededRandom random(11);
    for (int round = 0; round < 300; ++round) {
        SmallGraph graph;
        graph.n = 1 + static_cast<std::size_t>(random.Below(9));
        const std::uint64_t density = 1 + random.Below(4);  // in quarters
        for (std::uint32_t u = 0; u < graph.n; ++u) {
            for (std::uint32_t v = u + 1; v < graph.n; ++v) {
                if (random.Below(4) < density) {
                    CostedEdge edge{u, v, {}};
                    // Few distinct values, so that ties and blossoms are common.
                    edge.cost.parts[0] = static_cast<std::int64_t>(random.Below(2));
                    edge.cost.parts[3] = static_cast<std::int64_t>(random.Below(4));
                    edge.cost.parts[7] = static_cast<std::int64_t>(random.Below(3));
                    graph.edges.push_back(edge);
                }
            }
        }
        const std::vector<std::uint32_t> mates = CheapestLargestMatching(graph.n, graph.edges);
        ASSERT_EQ(mates.size(), graph.n);
        std::size_t pairs = 0;
        Cost cost;
        for (std::uint32_t v = 0; v < graph.n; ++v) {
            const std::uint32_t u = mates[v];
            if (u == kUnmatched || u < v) {
                continue;
            }
            ASSERT_EQ(mates[u], v);
            const auto edge =
                std::find_if(graph.edges.begin(), graph.edges.end(),
                             [&](const CostedEdge& e) { return e.u == v && e.v == u; });
            ASSERT_NE(edge, graph.edges.end()) << "a pair that is no edge";
            ++pairs;
            cost = cost + edge->cost;
        }
        const auto [bestPairs, bestCost] = Best(graph);
        EXPECT_EQ(pairs, bestPairs) << "graph " << round;
        EXPECT_TRUE(cost == bestCost) << "graph " << round;
    }
}

// --- Rounds by score against every round tried one by one.

struct Field {
    std::vector<ScorePlayer> players;
    std::vector<std::vector<std::uint32_t>> met;
    ScoreRules rules;

    void Meet(std::uint32_t u, std::uint32_t v) {
        met[u].insert(std::lower_bound(met[u].begin(), met[u].end(), v), v);
        met[v].insert(std::lower_bound(met[v].begin(), met[v].end(), u), u);
    }
    [[nodiscard]] bool Met(std::uint32_t u, std::uint32_t v) const {
        return std::binary_search(met[u].begin(), met[u].end(), v);
    }
};

// The order of the rounds, written out plainly: repeats, repeated free rounds, pairs that
// need a host, the differences largest first, the free round's place from the bottom, two
// hosts on one side, a host above the mean hosting a player who cannot host.
using RoundKey = std::tuple<int, int, int, std::vector<std::int64_t>, std::uint32_t, int, int>;

std::optional<RoundKey> KeyOf(const Field& field, const std::vector<std::uint32_t>& mates) {
    const auto n = static_cast<std::uint32_t>(field.players.size());
    std::size_t hosts = 0;
    std::uint32_t lowest = 0;
    for (const ScorePlayer& p : field.players) {
        hosts += p.canHost ? 1 : 0;
        lowest = std::max(lowest, p.place);
    }
    const bool hostsMeetHosts = hosts > n / 2;
    RoundKey key;
    auto& [repeats, again, needHost, differences, freePlace, sameSide, highHosts] = key;
    for (std::uint32_t v = 0; v < n; ++v) {
        const std::uint32_t u = mates[v];
        const ScorePlayer& a = field.players[v];
        if (u == n) {
            if (a.sitOut == SitOut::kNo ||
                (a.sitOut == SitOut::kAgain && !field.rules.allowRepeats)) {
                return std::nullopt;
            }
            again += a.sitOut == SitOut::kAgain ? 1 : 0;
            freePlace = lowest - a.place;
            continue;
        }
        if (u < v) {
            continue;
        }
        const ScorePlayer& b = field.players[u];
        if (field.Met(u, v) && !field.rules.allowRepeats) {
            return std::nullopt;
        }
        if (!field.rules.allowNeedHost && a.canHost == b.canHost && a.canHost != hostsMeetHosts) {
            return std::nullopt;
        }
        repeats += field.Met(u, v) ? 1 : 0;
        needHost += !a.canHost && !b.canHost ? 1 : 0;
        differences.push_back(a.score > b.score ? a.score - b.score : b.score - a.score);
        sameSide +=
            a.canHost && b.canHost && a.hostingSide == b.hostingSide && a.hostingSide != 1 ? 1 : 0;
        highHosts +=
            hostsMeetHosts && a.canHost != b.canHost && (a.canHost ? a : b).hostingSide == 2 ? 1
                                                                                             : 0;
    }
    std::sort(differences.begin(), differences.end(), std::greater<>());
    return key;
}

std::optional<RoundKey> BestKey(const Field& field) {
    const std::size_t n = field.players.size();
    const std::size_t vertices = n + n % 2;
    std::vector<std::uint32_t> mates(vertices, kUnmatched);
    std::optional<RoundKey> best;
    std::function<void()> walk = [&]() {
        const auto first = std::find(mates.begin(), mates.end(), kUnmatched);
        if (first == mates.end()) {
            const std::optional<RoundKey> key = KeyOf(field, mates);
            if (key && (!best || *key < *best)) {
                best = key;
            }
            return;
        }
        const auto v = static_cast<std::uint32_t>(first - mates.begin());
        for (std::uint32_t u = v + 1; u < vertices; ++u) {
            if (mates[u] == kUnmatched) {
                mates[v] = u;
                mates[u] = v;
                walk();
                mates[v] = mates[u] = kUnmatched;
            }
        }
    };
    walk();
    return best;
}

// `players` and `scores` are the ranges drawn from, the first inclusive, the second from 0.
Field RandomField(SeededRandom& random, std::pair<std::size_t, std::size_t> players = {2, 10},
                  std::uint64_t scores = 7) {
    Field field;
    const std::size_t n =
        players.first + static_cast<std::size_t>(random.Below(players.second - players.first + 1));
    const std::uint64_t hostShare = random.Below(5);  // in quarters
    field.met.resize(n);
    for (std::size_t v = 0; v < n; ++v) {
        ScorePlayer p;
        p.canHost = random.Below(4) < hostShare;
        p.score = static_cast<std::int64_t>(random.Below(scores));
        p.hostingSide = p.canHost ? static_cast<std::uint8_t>(random.Below(3)) : 1;
        p.sitOut = static_cast<SitOut>(random.Below(3));
        field.players.push_back(p);
    }
    for (ScorePlayer& p : field.players) {
        p.place = static_cast<std::uint32_t>(
            std::count_if(field.players.begin(), field.players.end(),
                          [&](const ScorePlayer& q) { return q.score > p.score; }));
    }
    for (std::uint32_t u = 0; u < n; ++u) {
        for (std::uint32_t v = u + 1; v < n; ++v) {
            if (random.Below(5) == 0) {
                field.Meet(u, v);
            }
        }
    }
    field.rules.allowRepeats = random.Below(4) == 0;
    field.rules.allowNeedHost = random.Below(4) == 0;
    return field;
}

TEST(PairByScore, IsTheBestRoundOfAllTriedOneByOne) {
    SeededRandom random(5);
    for (int round = 0; round < 400; ++round) {
        const Field field = RandomField(random);
        const ScoreRound got = PairByScore(field.players, field.met, field.rules, round);
        const std::optional<RoundKey> best = BestKey(field);
        ASSERT_EQ(got.mates.empty(), !best.has_value()) << "field " << round;
        if (!best) {
            continue;
        }
        const std::optional<RoundKey> key = KeyOf(field, got.mates);
        ASSERT_TRUE(key.has_value()) << "field " << round << ": the round breaks a rule";
        EXPECT_TRUE(*key == *best) << "field " << round;
        EXPECT_TRUE(got.exact);
        EXPECT_EQ(got.repeatedPairs, static_cast<std::size_t>(std::get<0>(*key)));
        EXPECT_EQ(got.repeatedFreeRounds, static_cast<std::size_t>(std::get<1>(*key)));
        EXPECT_EQ(got.needHostPairs, static_cast<std::size_t>(std::get<2>(*key)));
    }
}

// Scores far apart make nearly every pair's difference a level of its own: 66 to 91 levels,
// where one matching's weights hold 39 to 42 at these sizes, and where the best round's
// differences are the smallest ones, the last to fit.
TEST(PairByScore, IsTheBestRoundWhenLevelsOutnumberOneMatchingsWeights) {
    SeededRandom random(8);
    for (int round = 0; round < 24; ++round) {
        const Field field = RandomField(random, {12, 14}, 1'000'000);
        const ScoreRound got = PairByScore(field.players, field.met, field.rules, round);
        const std::optional<RoundKey> best = BestKey(field);
        ASSERT_EQ(got.mates.empty(), !best.has_value()) << "field " << round;
        if (best) {
            EXPECT_TRUE(KeyOf(field, got.mates) == best) << "field " << round;
            EXPECT_TRUE(got.exact);
        }
    }
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> PairsOf(const ScoreRound& round) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (std::uint32_t v = 0; v < round.mates.size(); ++v) {
        if (round.mates[v] > v) {
            pairs.emplace_back(v, round.mates[v]);
        }
    }
    return pairs;
}

// Six hosts and six who cannot host, every host having met every one of them: the fewest
// pairs that need a host (none) would repeat pairs; allowing pairs that need a host gives
// three of them and three pairs of hosts, nothing repeated.
TEST(PairByScore, AllowingPairsThatNeedAHostAvoidsRepeats) {
    Field field;
    field.met.resize(12);
    for (std::uint32_t v = 0; v < 12; ++v) {
        field.players.push_back({0, 0, v < 6, 1, SitOut::kDue});
    }
    for (std::uint32_t h = 0; h < 6; ++h) {
        for (std::uint32_t x = 6; x < 12; ++x) {
            field.Meet(h, x);
        }
    }
    EXPECT_TRUE(PairByScore(field.players, field.met, field.rules, 1).mates.empty());
    field.rules.allowNeedHost = true;
    const ScoreRound round = PairByScore(field.players, field.met, field.rules, 1);
    ASSERT_FALSE(round.mates.empty());
    EXPECT_EQ(round.needHostPairs, 3u);
    EXPECT_EQ(round.repeatedPairs, 0u);
}

// Past kExactVertices the field is paired in blocks along the order by score, and the round
// must still keep the rules: every player once, no pair that met, kinds that may meet, the
// free round to a player due. Returns what is broken, or nothing.
std::string RuleBroken(const Field& field, const std::vector<std::uint32_t>& mates) {
    const auto n = static_cast<std::uint32_t>(field.players.size());
    std::size_t hosts = 0;
    for (const ScorePlayer& p : field.players) {
        hosts += p.canHost ? 1 : 0;
    }
    const bool hostsMeetHosts = hosts > n / 2;
    for (std::uint32_t v = 0; v < n; ++v) {
        const std::uint32_t u = mates[v];
        if (u == n) {
            if (field.players[v].sitOut != SitOut::kDue) {
                return "the free round to a player not due";
            }
        } else if (u > n || mates[u] != v) {
            return "not a round";
        } else if (field.Met(u, v)) {
            return "a pair that met";
        } else if (field.players[u].canHost == field.players[v].canHost &&
                   field.players[v].canHost != hostsMeetHosts) {
            return "kinds that may not meet";
        }
    }
    return {};
}

struct LargeField {
    const char* name;
    std::uint32_t hosts;   // at the top of the standings
    std::uint32_t others;  // who cannot host, below them
    // The first `apart` hosts are the only ones the others have not met.
    std::uint32_t apart;
    bool blocksFindIt;  // else only the witness makes a round
};

// 200 hosts above 40 players who have met all but the top 40 hosts: the blocks carry them up
// until they meet one. 600 hosts above 601 players who cannot host, where hosts may not meet
// hosts: no block pairs the hosts, whichever way, and the witness's round is the round.
TEST(PairByScore, LargeFieldsKeepTheRules) {
    for (const LargeField c : {LargeField{"carried_up", 200, 40, 40, true},
                               LargeField{"only_the_witness", 600, 601, 600, false}}) {
        const std::uint32_t n = c.hosts + c.others;
        Field field;
        field.met.resize(n);
        std::vector<std::uint32_t> witness(n + n % 2, kUnmatched);
        for (std::uint32_t v = 0; v < n; ++v) {
            field.players.push_back({n - v, v, v < c.hosts, 1, SitOut::kDue});
        }
        for (std::uint32_t x = c.hosts; x < n; ++x) {
            for (std::uint32_t h = c.apart; h < c.hosts; ++h) {
                field.Meet(h, x);
            }
        }
        // The witness: the others with the first hosts, the hosts left two by two, the last
        // player out when the count is odd.
        std::uint32_t next = 0;
        for (std::uint32_t x = c.hosts; x < n && next < c.apart; ++x, ++next) {
            witness[x] = next;
            witness[next] = x;
        }
        for (std::uint32_t v = 0; v < n; ++v) {
            if (witness[v] != kUnmatched) {
                continue;
            }
            std::uint32_t u = v + 1;
            while (u < n && witness[u] != kUnmatched) {
                ++u;
            }
            witness[v] = u < n ? u : n;
            if (u < n) {
                witness[u] = v;
            } else {
                witness[n] = v;
            }
        }
        ASSERT_EQ(RuleBroken(field, witness), "") << c.name << ": the witness";
        const ScoreRound without = PairByScore(field.players, field.met, field.rules, 3);
        EXPECT_EQ(without.mates.empty(), !c.blocksFindIt) << c.name;
        const ScoreRound round = PairByScore(field.players, field.met, field.rules, 3, witness);
        ASSERT_EQ(round.mates.size(), n + n % 2) << c.name;
        EXPECT_EQ(RuleBroken(field, round.mates), "") << c.name;
        EXPECT_FALSE(round.exact) << c.name;
    }
}

// Past kExactVertices the free round goes by its rule: of the players due, the lowest placed.
TEST(PairByScore, LargeFieldGivesTheFreeRoundToTheLowestPlacedDue) {
    constexpr std::uint32_t kPlayers = 301;
    Field field;
    field.met.resize(kPlayers);
    for (std::uint32_t v = 0; v < kPlayers; ++v) {
        // Every third player has had a free round; the lowest placed of all among them.
        const SitOut sitOut = v % 3 == 0 ? SitOut::kAgain : SitOut::kDue;
        field.players.push_back({static_cast<std::int64_t>(kPlayers - v) / 4, v / 4, v % 4 != 3,
                                 static_cast<std::uint8_t>(v % 3), sitOut});
    }
    const ScoreRound round = PairByScore(field.players, field.met, field.rules, 9);
    ASSERT_EQ(round.mates.size(), kPlayers + 1);
    EXPECT_EQ(RuleBroken(field, round.mates), "");
    // 300 is had a free round; the lowest placed who is due are 297 to 299, placed 74.
    const std::uint32_t sitter = round.mates[kPlayers];
    EXPECT_GE(sitter, 297u);
    EXPECT_LE(sitter, 299u);
}

TEST(PairByScore, TheSeedChoosesAmongEquallyGoodRounds) {
    Field field;
    field.met.resize(8);
    for (std::uint32_t v = 0; v < 8; ++v) {
        field.players.push_back({1, 0, true, 1, SitOut::kNo});
    }
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> seen;
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        const ScoreRound round = PairByScore(field.players, field.met, field.rules, seed);
        EXPECT_EQ(PairsOf(round),
                  PairsOf(PairByScore(field.players, field.met, field.rules, seed)));
        if (std::find(seen.begin(), seen.end(), PairsOf(round)) == seen.end()) {
            seen.push_back(PairsOf(round));
        }
    }
    EXPECT_GT(seen.size(), 5u);
}

}  // namespace
}  // namespace vandrel::pairing
