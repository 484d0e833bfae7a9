#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The cheapest matching among those with the most pairs, on a general graph given as a list
// of edges. Costs are vectors of whole numbers compared from the first part, so that rules
// of different weight never trade against each other and no sum can overflow into a rule
// above it; no floating point anywhere, so the same graph gives the same matching on every
// platform.
namespace vandrel::pairing {

struct Cost {
    static constexpr std::size_t kParts = 8;
    std::array<std::int64_t, kParts> parts{};

    friend Cost operator+(Cost a, const Cost& b) {
        for (std::size_t i = 0; i < kParts; ++i) {
            a.parts[i] += b.parts[i];
        }
        return a;
    }
    friend Cost operator-(Cost a, const Cost& b) {
        for (std::size_t i = 0; i < kParts; ++i) {
            a.parts[i] -= b.parts[i];
        }
        return a;
    }
    // Compared part by part, the first part first. Written out: the page's compiler has no
    // three-way comparison of std::array.
    friend bool operator==(const Cost& a, const Cost& b) { return a.parts == b.parts; }
    friend bool operator!=(const Cost& a, const Cost& b) { return !(a == b); }
    friend bool operator<(const Cost& a, const Cost& b) { return a.parts < b.parts; }
    friend bool operator>(const Cost& a, const Cost& b) { return b < a; }
    friend bool operator<=(const Cost& a, const Cost& b) { return !(b < a); }
    friend bool operator>=(const Cost& a, const Cost& b) { return !(a < b); }
};

struct CostedEdge {
    std::uint32_t u = 0;
    std::uint32_t v = 0;
    Cost cost;
};

inline constexpr std::uint32_t kUnmatched = 0xFFFFFFFFu;

// mate[v] is v's partner, or kUnmatched: first as many pairs as the graph allows, then among
// those the least total cost.
//
// Method: Edmonds' blossom algorithm for weighted matching in its primal-dual form, as in
// Z. Galil, "Efficient algorithms for finding maximum matching in graphs", ACM Computing
// Surveys 18(1), 1986 (the method networkx's max_weight_matching follows, which the tests use
// as the oracle), in its maximum-cardinality variant: the duals never stop at zero, so every
// stage that can augment does. Weights are negated costs; a vertex's dual y and a blossom's
// dual z are kept doubled, as the slack of an edge uv is y(u) + y(v) - 2 w(uv) + 2 z of every
// blossom holding both ends.
//
// Cost: at most n / 2 stages, each one scan of the edges and at most O(n) steps of the duals
// of O(n) each: O(n^3) time in the worst case, O(n + m) memory (n vertices, m edges), with
// the costs compared in Cost::kParts parts. A field where most vertices have an equally
// cheap partner costs far less: pairs of the cheapest edges are taken greedily in the order
// given before the first stage (so that a caller who orders the edges by a seed chooses among
// equally cheap matchings), and while no blossom holds a dual, one round of unweighted
// augmenting-path searches on the tight edges pairs all that one step of the duals allows.
//
// Invariants, each asserted in debug builds (the whole set once the matching is found):
//  1. every slack is at least zero (the duals are feasible);
//  2. every matched edge has slack zero;
//  3. every blossom's dual is at least zero, and a blossom whose dual is above zero holds
//     as many matched edges as it can, one fewer than half its vertices;
//  4. the vertices left unmatched all have the same dual, so that the slack between two
//     S-blossoms is even in every part and halving it is exact.
// With 1-4 and the matching as large as the graph allows, no matching of that size costs
// less (the duals' sum bounds every such matching's weight, and this one reaches it).
std::vector<std::uint32_t> CheapestLargestMatching(std::size_t vertexCount,
                                                   std::span<const CostedEdge> edges);

// Which other matchings are as good as the one found, by complementary slackness with the
// final duals, when the matching found pairs every vertex: exactly the perfect matchings made
// of tight edges that cross every blossom of positive dual once. `crossings[k]` is kOffFace
// for an edge that is not tight, which no such matching holds, and otherwise the number of
// blossoms of positive dual that edge k has one end in. Every perfect matching of tight edges
// crosses each such blossom an odd number of times, so those as good as the one found are the
// ones whose crossings sum to the least: with that sum as the first part of the costs, a later
// matching over the tight edges keeps the order of this one and weighs what this one did not.
struct MatchingFace {
    std::vector<std::uint32_t> mates;
    std::vector<std::int64_t> crossings;  // one per edge
};

inline constexpr std::int64_t kOffFace = -1;

MatchingFace CheapestLargestMatchingFace(std::size_t vertexCount,
                                         std::span<const CostedEdge> edges);

}  // namespace vandrel::pairing
