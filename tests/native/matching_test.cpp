#include "matching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "reference_matching.h"

namespace vandrel::pairing {
namespace {

// splitmix64's published first outputs for seed 0: the draws rest on these numbers being the
// same on every platform.
TEST(SeededRandom, GivesSplitmix64sNumbers) {
    SeededRandom random(0);
    EXPECT_EQ(random.Next(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(random.Next(), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(random.Next(), 0x06C45D188009454FULL);
}

TEST(SeededRandom, BelowStaysBelowAndReachesEveryValue) {
    SeededRandom random(42);
    for (const std::uint64_t bound : {1ULL, 2ULL, 3ULL, 7ULL, 1000ULL}) {
        std::vector<int> hits(static_cast<std::size_t>(std::min<std::uint64_t>(bound, 1000)));
        for (int i = 0; i < 20000; ++i) {
            const std::uint64_t x = random.Below(bound);
            ASSERT_LT(x, bound);
            ++hits[static_cast<std::size_t>(x)];
        }
        for (const int h : hits) {
            EXPECT_GT(h, 0) << "bound " << bound;
        }
    }
}

// A random graph with a few groups: which groups meet, and a share of the remaining pairs
// excluded one by one, as earlier rounds exclude them.
struct RandomGraph {
    std::size_t n;
    std::vector<std::uint8_t> groups;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> meeting;
    std::vector<std::pair<Vertex, Vertex>> excluded;

    [[nodiscard]] GroupGraph Build() const {
        GroupGraph graph(groups);
        for (const auto& [a, b] : meeting) {
            graph.AllowGroups(a, b);
        }
        for (const auto& [u, v] : excluded) {
            graph.Exclude(u, v);
        }
        graph.Seal();
        return graph;
    }
};

RandomGraph MakeRandomGraph(SeededRandom& random) {
    RandomGraph g;
    g.n = 1 + static_cast<std::size_t>(random.Below(16));
    const auto groupCount = static_cast<std::uint8_t>(1 + random.Below(3));
    for (std::size_t v = 0; v < g.n; ++v) {
        g.groups.push_back(static_cast<std::uint8_t>(random.Below(groupCount)));
    }
    for (std::uint8_t a = 0; a < groupCount; ++a) {
        for (std::uint8_t b = a; b < groupCount; ++b) {
            if (random.Below(3) != 0) {
                g.meeting.emplace_back(a, b);
            }
        }
    }
    const std::uint64_t excludePercent = random.Below(100);
    for (Vertex u = 0; u < g.n; ++u) {
        for (Vertex v = u + 1; v < g.n; ++v) {
            if (random.Below(100) < excludePercent) {
                g.excluded.emplace_back(u, v);
            }
        }
    }
    return g;
}

// The size of a maximum matching by trying every subset: best[s] over the vertex set s.
std::size_t BruteForceMaximum(const GroupGraph& graph) {
    const std::size_t n = graph.VertexCount();
    std::vector<std::uint8_t> best(std::size_t{1} << n, 0);
    for (std::size_t set = 1; set < best.size(); ++set) {
        Vertex first = 0;
        while (((set >> first) & 1u) == 0) {
            ++first;
        }
        const std::size_t rest = set & ~(std::size_t{1} << first);
        std::uint8_t value = best[rest];  // the first vertex left unmatched
        for (Vertex u = first + 1; u < n; ++u) {
            if (((rest >> u) & 1u) != 0 && graph.Adjacent(first, u)) {
                const std::size_t without = rest & ~(std::size_t{1} << u);
                value = std::max<std::uint8_t>(value, static_cast<std::uint8_t>(best[without] + 1));
            }
        }
        best[set] = value;
    }
    return best.back();
}

// Random graphs with groups and excluded pairs, matched with many seeds: every answer is a
// matching of the graph, of the size that trying every subset finds. Small odd cycles are
// common here, so augmenting paths through blossoms are exercised too.
TEST(MaximumMatching, MatchesBruteForceOnRandomGroupGraphs) {
    SeededRandom maker(2026);
    for (int trial = 0; trial < 400; ++trial) {
        const RandomGraph shape = MakeRandomGraph(maker);
        const GroupGraph graph = shape.Build();
        const std::size_t expected = BruteForceMaximum(graph);
        SeededRandom random(static_cast<std::uint64_t>(trial));
        const Mates mates = MaximumMatching(graph, random);
        ASSERT_TRUE(IsMatching(graph, mates)) << "trial " << trial;
        ASSERT_EQ(PairCount(mates), expected) << "trial " << trial;
    }
}

// The checker the assertions rest on: each way a list of partners can fail to be a
// matching of the graph (the path 0-1-2-3 with 0-3 excluded).
TEST(IsMatching, RefusesEachWayOfNotBeingAMatching) {
    GroupGraph graph(std::vector<std::uint8_t>(4, 0));
    graph.AllowGroups(0, 0);
    graph.Exclude(0, 3);
    graph.Seal();
    struct Case {
        const char* name;
        Mates mates;
        bool matching;
    };
    const Case cases[] = {
        {"empty", {kNoVertex, kNoVertex, kNoVertex, kNoVertex}, true},
        {"perfect", {1, 0, 3, 2}, true},
        {"one pair", {kNoVertex, 2, 1, kNoVertex}, true},
        {"too short", {1, 0, kNoVertex}, false},
        {"partner not back", {1, 2, 1, kNoVertex}, false},
        {"one-sided", {1, kNoVertex, kNoVertex, kNoVertex}, false},
        {"excluded pair", {3, kNoVertex, kNoVertex, 0}, false},
        {"own partner", {0, kNoVertex, kNoVertex, kNoVertex}, false},
        {"beyond the graph", {7, kNoVertex, kNoVertex, kNoVertex}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMatching(graph, c.mates), c.matching) << c.name;
    }
}

GroupGraph GraphOfEdges(std::size_t n, const std::vector<std::pair<Vertex, Vertex>>& edges) {
    GroupGraph graph(std::vector<std::uint8_t>(n, 0));
    graph.AllowGroups(0, 0);
    for (Vertex u = 0; u < n; ++u) {
        for (Vertex v = u + 1; v < n; ++v) {
            if (std::find(edges.begin(), edges.end(), std::pair{u, v}) == edges.end()) {
                graph.Exclude(u, v);
            }
        }
    }
    graph.Seal();
    return graph;
}

// From the matching 1-2, 3-4 the only augmenting path is 0-1=2-4=3-5: it goes round the
// odd cycle 2-3-4, which a search that does not shrink blossoms labels wrongly and misses.
TEST(GrowMatching, AugmentsThroughABlossom) {
    const GroupGraph graph = GraphOfEdges(6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {2, 4}, {3, 5}});
    Mates mates = {kNoVertex, 2, 1, 4, 3, kNoVertex};
    GrowMatching(graph, mates);
    EXPECT_EQ(mates, (Mates{1, 0, 4, 5, 2, 3}));
}

// A graph shaped like a tourney's, of n vertices in up to six groups that mostly meet: few
// pairs excluded, as a tourney's graphs are, or many, where most paths go round blossoms.
RandomGraph TourneyLikeGraph(SeededRandom& maker, std::size_t n) {
    const auto groupCount = static_cast<std::uint8_t>(1 + maker.Below(6));
    RandomGraph shape{n, {}, {}, {}};
    for (std::size_t v = 0; v < n; ++v) {
        shape.groups.push_back(static_cast<std::uint8_t>(maker.Below(groupCount)));
    }
    for (std::uint8_t a = 0; a < groupCount; ++a) {
        for (std::uint8_t b = a; b < groupCount; ++b) {
            if (maker.Below(4) != 0) {
                shape.meeting.emplace_back(a, b);
            }
        }
    }
    const std::uint64_t excludePerMille =
        maker.Below(2) == 0 ? maker.Below(30) : 800 + maker.Below(195);
    for (Vertex u = 0; u < n; ++u) {
        for (Vertex v = u + 1; v < n; ++v) {
            if (maker.Below(1000) < excludePerMille) {
                shape.excluded.emplace_back(u, v);
            }
        }
    }
    return shape;
}

// Up to a few hundred vertices, and a start that leaves many vertices unmatched, so that
// searches label most of the graph, merge blossoms into the root's and fail. GrowMatching
// must give the plain search's matching, vertex for vertex.
TEST(GrowMatching, GivesThePlainSearchsMatching) {
    SeededRandom maker(7);
    for (int trial = 0; trial < 2000; ++trial) {
        const std::size_t n = 2 + static_cast<std::size_t>(maker.Below(trial < 1800 ? 60 : 400));
        const GroupGraph graph = TourneyLikeGraph(maker, n).Build();
        // A start that leaves few vertices unmatched (every pair a random scan finds) or many.
        Mates start(n, kNoVertex);
        const bool maximal = maker.Below(2) == 0;
        for (int pass = 0; pass < (maximal ? 64 : 1); ++pass) {
            for (Vertex v = 0; v < n; ++v) {
                const auto u = static_cast<Vertex>(maker.Below(n));
                if (start[v] == kNoVertex && start[u] == kNoVertex && graph.Adjacent(u, v)) {
                    start[v] = u;
                    start[u] = v;
                }
            }
        }
        Mates expected = start;
        testing::ReferenceAugmenter(graph, expected).GrowAll();
        Mates mates = start;
        GrowMatching(graph, mates);
        ASSERT_EQ(mates, expected) << "trial " << trial << ", " << n << " vertices";
    }
}

// Past the fields searched only, the vertices the greedy start leaves over are first paired
// through one matched pair: the matching must still be one of the graph's, and maximum.
TEST(MaximumMatching, StaysMaximumWhereLeftoversArePairedFirst) {
    SeededRandom maker(11);
    for (int trial = 0; trial < 200; ++trial) {
        const std::size_t n =
            kMostVerticesSearchedOnly + 1 + static_cast<std::size_t>(maker.Below(300));
        const GroupGraph graph = TourneyLikeGraph(maker, n).Build();
        Mates expected(n, kNoVertex);
        testing::ReferenceAugmenter(graph, expected).GrowAll();
        SeededRandom random(static_cast<std::uint64_t>(trial));
        const Mates mates = MaximumMatching(graph, random);
        ASSERT_TRUE(IsMatching(graph, mates)) << "trial " << trial;
        ASSERT_EQ(PairCount(mates), PairCount(expected))
            << "trial " << trial << ", " << n << " vertices";
    }
}

// GrowMatching keeps what it is given where it can and completes it: a matching of the
// graph with exclusions grows to a perfect one in the graph without.
TEST(GrowMatching, CompletesAGivenMatching) {
    const GroupGraph sparse = GraphOfEdges(6, {{0, 1}});
    SeededRandom random(1);
    Mates mates = MaximumMatching(sparse, random);
    ASSERT_EQ(PairCount(mates), 1u);

    GroupGraph full(std::vector<std::uint8_t>(6, 0));
    full.AllowGroups(0, 0);
    full.Seal();
    GrowMatching(full, mates);
    EXPECT_EQ(PairCount(mates), 3u);
    EXPECT_EQ(mates[0], 1u);
}

}  // namespace
}  // namespace vandrel::pairing
