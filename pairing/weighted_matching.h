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

// mate[v] is v's partner, or kUnmatched. Edmonds' blossom method with dual variables (in the
// primal-dual form of Gabow and of Galil's survey): first as many pairs as the graph allows,
// then among those the least total cost. It starts from pairs of the cheapest edges taken
// greedily in the order given, so that a caller who orders the edges by a seed chooses among
// equally cheap matchings, and a field where most players have an equally cheap partner is
// mostly matched before the search begins.
std::vector<std::uint32_t> CheapestLargestMatching(std::size_t vertexCount,
                                                   std::span<const CostedEdge> edges);

}  // namespace vandrel::pairing
