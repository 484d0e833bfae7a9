#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "random.h"

// Maximum-cardinality matching on a general graph, for the later rounds. The graphs of a
// tourney are nearly complete (everyone may meet almost everyone), so a graph here is
// described by what is missing: vertices fall into a few groups, two groups may or may not
// meet, and a short sorted list per vertex names the pairs excluded one by one (the pairs
// of earlier rounds). 10,000 players are 50 million pairs but only a few megabytes here.
namespace vandrel::pairing {

using Vertex = std::uint32_t;
inline constexpr Vertex kNoVertex = 0xFFFFFFFFu;

class GroupGraph {
public:
    // Which groups a group meets is one bit per group in a word of meets_.
    static constexpr std::size_t kMaxGroups = 16;

    // `groups` holds each vertex's group, below kMaxGroups. No two groups meet until
    // AllowGroups says so.
    explicit GroupGraph(std::vector<std::uint8_t> groups);

    void AllowGroups(std::uint8_t a, std::uint8_t b);
    // Takes the pair u-v out of the graph; call Seal once all are excluded.
    void Exclude(Vertex u, Vertex v);
    void Seal();

    [[nodiscard]] std::size_t VertexCount() const { return groups_.size(); }
    [[nodiscard]] std::uint8_t GroupOf(Vertex v) const { return groups_[v]; }
    [[nodiscard]] bool GroupsMeet(std::uint8_t a, std::uint8_t b) const {
        return ((meets_[a] >> b) & 1u) != 0;
    }
    [[nodiscard]] bool Adjacent(Vertex u, Vertex v) const;
    // The vertices of group g, in increasing order.
    [[nodiscard]] const std::vector<Vertex>& Members(std::uint8_t g) const { return members_[g]; }
    [[nodiscard]] std::size_t Degree(Vertex v) const;
    // The pairs taken out at v, as the other vertices, sorted.
    [[nodiscard]] const std::vector<Vertex>& Excluded(Vertex v) const { return excluded_[v]; }

    // Calls visit(u) for each neighbour u of v, in increasing order within each group,
    // until visit returns true; returns whether it did.
    template <class Visit>
    bool AnyNeighbour(Vertex v, Visit&& visit) const {
        const std::vector<Vertex>& out = excluded_[v];
        for (std::size_t g = 0; g < kMaxGroups; ++g) {
            if (!GroupsMeet(groups_[v], static_cast<std::uint8_t>(g))) {
                continue;
            }
            const std::vector<Vertex>& members = members_[g];
            auto skip = out.begin();
            for (const Vertex u : members) {
                while (skip != out.end() && *skip < u) {
                    ++skip;
                }
                if (u == v || (skip != out.end() && *skip == u)) {
                    continue;
                }
                if (visit(u)) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    std::vector<std::uint8_t> groups_;
    using GroupBits = std::uint16_t;
    static_assert(kMaxGroups <= std::numeric_limits<GroupBits>::digits);
    std::array<GroupBits, kMaxGroups> meets_{};
    std::array<std::vector<Vertex>, kMaxGroups> members_;
    std::vector<std::vector<Vertex>> excluded_;
};

// mate[v] is v's partner, or kNoVertex.
using Mates = std::vector<Vertex>;

// The largest field the pairing layer calls small: up to this many vertices (the players,
// and the free round's vertex when their count is odd) it does its costliest work, on
// which the README's "up to 64 players" rests: the look-ahead's search, whose round is one
// 64-bit word of bits per vertex (look_ahead.h), the fewest repeats by a weighted matching
// over every pair (rounds.cpp), and the greedy start completed by Edmonds' searches alone
// (below). One size, so that the promise is one.
inline constexpr std::size_t kSmallFieldVertices = 64;

// Up to this many vertices, the greedy start is completed by Edmonds' searches alone.
inline constexpr std::size_t kMostVerticesSearchedOnly = kSmallFieldVertices;

// A matching of the greatest possible size: a seeded greedy start that takes the vertices
// with the fewest possible partners first; past kMostVerticesSearchedOnly vertices, the
// vertices it left over paired through one matched pair where a few tries find one; then
// Edmonds' augmenting paths with blossoms from every vertex left over. The seed picks among
// the many maximum matchings.
Mates MaximumMatching(const GroupGraph& graph, SeededRandom& random);

// False when the groups alone show that `graph` has no perfect matching: an odd count of
// vertices, or groups that meet neither themselves nor each other holding more vertices
// than all the groups they meet. True says nothing more: excluded pairs may still leave no
// perfect matching. It costs nothing next to a search that fails over a large field, which
// goes through every pair there is.
bool GroupsMayPairAll(const GroupGraph& graph);

// Grows `mates`, a matching of `graph`, to one of the greatest possible size.
void GrowMatching(const GroupGraph& graph, Mates& mates);

std::size_t PairCount(const Mates& mates);

// Whether `mates` is a matching of `graph`: one entry per vertex, each partner's partner the
// vertex itself, and every pair an edge of the graph. For assertions and tests; it reads
// every pair, so it is no check for release builds.
bool IsMatching(const GroupGraph& graph, const Mates& mates);

}  // namespace vandrel::pairing
