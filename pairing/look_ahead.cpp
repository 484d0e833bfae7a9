#include "look_ahead.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <limits>

namespace vandrel::pairing {
namespace {

using Bits = std::uint64_t;
using Adjacency = std::array<Bits, kMostLookAheadVertices>;
// A vertex's partner, by its bit position.
using Pairing = std::array<std::uint8_t, kMostLookAheadVertices>;

// One bit per vertex, and a partner's position fits a Pairing's byte.
static_assert(kMostLookAheadVertices == std::numeric_limits<Bits>::digits);
static_assert(kMostLookAheadVertices <= std::numeric_limits<Pairing::value_type>::max() + 1);

// More partners than any vertex can have: where a search for the fewest starts.
constexpr int kMorePartnersThanAny = kMostLookAheadVertices + 1;

constexpr Bits Bit(std::size_t v) {
    assert(v < kMostLookAheadVertices);
    return Bits{1} << v;
}

// The set of the first `count` vertices (all of them may be 64: no shift by the word's width).
constexpr Bits FirstVertices(std::size_t count) {
    assert(count <= kMostLookAheadVertices);
    return count == kMostLookAheadVertices ? ~Bits{0} : Bit(count) - 1;
}

// How many rounds after this one the look-ahead tries to secure, at most: each level deeper
// multiplies the matchings tried, so a deeper search would only spend its steps sooner.
constexpr int kDeepest = 8;
// The steps a search may take, counted rather than timed so that every machine stops at
// the same place and gives the same round: 200,000 steps of the look-ahead are a few
// milliseconds.
constexpr std::int64_t kSteps = 200'000;
// Where the look-ahead falls short of every round left, the plan of them all (below) tries
// colourings of its pairs one after another, each with steps of its own, so that one
// colouring whose remaining pairs cannot be completed does not spend them all.
constexpr int kPlanColourings = 24;
constexpr std::int64_t kPlanStepsPerColouring = 20'000;

// What a search does with each round it finds: true to stop. One plain function for all of
// them, so that the recursive search is compiled once, not once a caller (the page's module
// is weighed).
struct Visitor {
    const void* context = nullptr;
    bool (*call)(const void*, const Pairing&) = nullptr;
    bool operator()(const Pairing& found) const { return call(context, found); }
};

template <class Visit>
Visitor VisitorOf(const Visit& visit) {
    return {&visit, [](const void* context, const Pairing& found) {
                return (*static_cast<const Visit*>(context))(found);
            }};
}

// Players and, when their count is odd, the sit-out vertex after them, as bit positions in
// an order the seed chose, so that the first rounds found differ from seed to seed.
class Search {
public:
    Search(const FutureRounds& future, std::vector<Vertex> order)
        : players_(future.players), odd_(future.players % 2 == 1), order_(std::move(order)) {
        vertices_ = players_ + (odd_ ? 1 : 0);
        assert(vertices_ <= kMostLookAheadVertices);
        all_ = FirstVertices(vertices_);
        for (std::size_t i = 0; i < players_; ++i) {
            free_[i] = future.freeRounds[order_[i]];
            maySitOut_ |= future.maySitOut[order_[i]] != 0 ? Bit(i) : 0;
        }
    }

    // The graph as bit sets in the search's order.
    [[nodiscard]] Adjacency BitsOf(const GroupGraph& graph) const {
        Adjacency adjacency{};
        for (std::size_t a = 0; a < vertices_; ++a) {
            for (std::size_t b = 0; b < vertices_; ++b) {
                if (graph.Adjacent(Original(a), Original(b))) {
                    adjacency[a] |= Bit(b);
                }
            }
        }
        return adjacency;
    }

    // Of the perfect matchings of each choice in turn, the one after which the most rounds
    // follow (up to `deepest`); a later choice only for more rounds. When that falls short,
    // a round of a plan of every round left, if one is found.
    Mates Choose(std::span<const Adjacency> choices, int deepest, SeededRandom& random) {
        State start;
        start.meets = choices.back();
        if (odd_) {
            for (std::size_t i = 0; i < players_; ++i) {
                start.meets[i] &= ~Bit(players_);
            }
        }
        start.free = free_;
        int bestDepth = -1;
        Pairing best{};
        for (const Adjacency& choice : choices) {
            Pairing pairing{};
            const auto visit = [&](const Pairing& found) {
                const int depth = Depth(After(start, found), deepest);
                if (depth > bestDepth) {
                    bestDepth = depth;
                    best = found;
                }
                return depth == deepest;
            };
            Enumerate(all_, choice, pairing, VisitorOf(visit));
            if (bestDepth == deepest || stepsLeft_ <= 0) {
                break;
            }
        }
        if (bestDepth < deepest) {
            Pairing planned{};
            if (PlannedRound(choices, random, planned)) {
                bestDepth = deepest;
                best = planned;
            }
        }
        if (bestDepth < 0) {
            return {};
        }
        return MatesOf(best);
    }

    [[nodiscard]] Mates MatesOf(const Pairing& best) const {
        Mates mates(vertices_, kNoVertex);
        for (std::size_t a = 0; a < vertices_; ++a) {
            mates[Original(a)] = Original(best[a]);
        }
        return mates;
    }

    // How many rounds the players could play at most, counting this one: a player meets
    // each possible opponent once and may sit out once more.
    [[nodiscard]] int Horizon(const Adjacency& field) const {
        int horizon = kDeepest + 1;
        for (std::size_t i = 0; i < players_; ++i) {
            const int rounds = odd_ ? std::popcount(field[i] & ~Bit(players_)) +
                                          ((maySitOut_ & Bit(i)) != 0 ? 1 : 0)
                                    : std::popcount(field[i]);
            horizon = std::min(horizon, rounds);
        }
        return horizon;
    }

private:
    struct State {
        Adjacency meets{};  // between players only
        std::array<std::uint32_t, kMostLookAheadVertices> free{};
    };

    [[nodiscard]] Vertex Original(std::size_t a) const {
        return a < players_ ? order_[a] : static_cast<Vertex>(players_);
    }

    [[nodiscard]] Bits Due(const State& state) const {
        if (!odd_) {
            return 0;
        }
        std::uint32_t fewest = UINT32_MAX;
        for (Bits m = maySitOut_; m != 0; m &= m - 1) {
            fewest = std::min(fewest, state.free[static_cast<std::size_t>(std::countr_zero(m))]);
        }
        Bits due = 0;
        for (Bits m = maySitOut_; m != 0; m &= m - 1) {
            const auto v = static_cast<std::size_t>(std::countr_zero(m));
            due |= state.free[v] == fewest ? Bit(v) : 0;
        }
        return due;
    }

    [[nodiscard]] State After(const State& state, const Pairing& pairing) const {
        State next = state;
        for (std::size_t v = 0; v < players_; ++v) {
            if (pairing[v] == players_) {
                ++next.free[v];
            } else {
                next.meets[v] &= ~Bit(pairing[v]);
            }
        }
        return next;
    }

    // --- The plan of every round left, for a field whose tightest players meet only the
    // others: each of them has as many possible opponents left as rounds can still be played
    // (so must meet every one of them), and no two of them may meet (players who cannot host,
    // when hosts outnumber them). Their pairs are coloured, one colour a round: a bipartite
    // graph whose degrees are at most the number of colours always has such a colouring. The
    // others of each round are then paired among themselves, round after round, by the
    // search. A colouring whose rounds cannot be completed is followed by another.

    // A round of such a plan, into `round`, from the most wanted choice that holds one; false
    // when the field is not of that shape or no plan is found.
    bool PlannedRound(std::span<const Adjacency> choices, SeededRandom& random, Pairing& round) {
        const Adjacency& field = choices.back();
        const Bits tight = TightAndApart(field);
        if (tight == 0) {
            return false;
        }
        const auto rounds = static_cast<std::size_t>(std::popcount(field[std::countr_zero(tight)]));
        // An edge is its tight end times kEdgeStride plus its other end.
        std::vector<Vertex> edges;
        Adjacency others{};
        for (std::size_t v = 0; v < vertices_; ++v) {
            if ((tight & Bit(v)) != 0) {
                for (Bits m = field[v]; m != 0; m &= m - 1) {
                    edges.push_back(static_cast<Vertex>(v * kEdgeStride + std::countr_zero(m)));
                }
            } else {
                others[v] = field[v] & ~tight;
            }
        }
        std::array<Pairing, kMostLookAheadVertices> plan{};
        const std::span<Pairing> rows(plan.data(), rounds);
        for (int colouring = 0; colouring < kPlanColourings; ++colouring) {
            random.Shuffle(std::span(edges));
            Colour(edges, rows);
            stepsLeft_ = kPlanStepsPerColouring;
            if (Completed(rows, others, 0)) {
                assert(EveryPairOnce(rows));
                round = MostWanted(choices, rows);
                return true;
            }
        }
        return false;
    }

    // The vertices with the fewest possible partners left, when none of them may meet another
    // and no other vertex has more of them to meet than rounds are left; nothing otherwise.
    // The sit-out vertex is one like the others: its partners are the players due to sit
    // out, each of whom sits out once in the plan, so that every sitter in it is due.
    [[nodiscard]] Bits TightAndApart(const Adjacency& field) const {
        int fewest = kMorePartnersThanAny;
        for (std::size_t v = 0; v < vertices_; ++v) {
            fewest = std::min(fewest, std::popcount(field[v]));
        }
        Bits tight = 0;
        for (std::size_t v = 0; v < vertices_; ++v) {
            tight |= std::popcount(field[v]) == fewest ? Bit(v) : 0;
        }
        for (std::size_t v = 0; v < vertices_; ++v) {
            const bool isTight = (tight & Bit(v)) != 0;
            if ((isTight && (field[v] & tight) != 0) || std::popcount(field[v] & tight) > fewest) {
                return 0;
            }
        }
        return fewest == 0 ? 0 : tight;
    }

    static constexpr std::size_t kEdgeStride = kMostLookAheadVertices;
    static constexpr std::uint8_t kUnpaired = std::numeric_limits<std::uint8_t>::max();

    // The edges, coloured one colour a round (König's alternating paths): per round of
    // `plan`, the partners of the players its edges pair, kUnpaired for the others.
    static void Colour(std::span<const Vertex> edges, std::span<Pairing> plan) {
        for (Pairing& round : plan) {
            round.fill(kUnpaired);
        }
        const auto freeAt = [&](std::size_t v) {
            std::size_t c = 0;
            while (plan[c][v] != kUnpaired) {
                ++c;
            }
            return c;
        };
        for (const Vertex edge : edges) {
            const auto tight = static_cast<std::uint8_t>(edge / kEdgeStride);
            const auto other = static_cast<std::uint8_t>(edge % kEdgeStride);
            const std::size_t a = freeAt(tight);
            if (plan[a][other] != kUnpaired) {
                // Swap colours a and b along the path from `other` that alternates them, vertex
                // by vertex; it cannot reach `tight`, so a is then free at both ends.
                const std::size_t b = freeAt(other);
                std::size_t c = a;
                for (std::uint8_t x = other; x != kUnpaired; c = c == a ? b : a) {
                    const std::uint8_t next = plan[c][x];
                    std::swap(plan[a][x], plan[b][x]);
                    x = next;
                }
            }
            assert(plan[a][tight] == kUnpaired && plan[a][other] == kUnpaired);
            plan[a][tight] = other;
            plan[a][other] = tight;
        }
    }

    // Pairs the players each round of `plan` leaves, from round `from` on, over `others`
    // (pairs not yet played); whether every round was completed.
    bool Completed(std::span<Pairing> plan, Adjacency& others, std::size_t from) {
        if (from == plan.size()) {
            return true;
        }
        Pairing& round = plan[from];
        Bits open = 0;
        for (std::size_t v = 0; v < vertices_; ++v) {
            open |= round[v] == kUnpaired ? Bit(v) : 0;
        }
        bool completed = false;
        const auto visit = [&](const Pairing& found) {
            for (Bits m = open; m != 0; m &= m - 1) {
                const auto v = static_cast<std::size_t>(std::countr_zero(m));
                others[v] &= ~Bit(found[v]);
            }
            completed = Completed(plan, others, from + 1);
            for (Bits m = open; m != 0; m &= m - 1) {
                const auto v = static_cast<std::size_t>(std::countr_zero(m));
                others[v] |= Bit(found[v]);
            }
            return completed;
        };
        Enumerate(open, others, round, VisitorOf(visit));
        if (!completed) {
            // The round is tried afresh after another pairing of the rounds before it.
            for (Bits m = open; m != 0; m &= m - 1) {
                round[static_cast<std::size_t>(std::countr_zero(m))] = kUnpaired;
            }
        }
        return completed;
    }

    // Whether each round of `plan` pairs every vertex and no pair comes twice.
    [[nodiscard]] bool EveryPairOnce(std::span<const Pairing> plan) const {
        Adjacency used{};
        for (const Pairing& round : plan) {
            for (std::size_t v = 0; v < vertices_; ++v) {
                if (round[v] >= vertices_ || round[round[v]] != v ||
                    (used[v] & Bit(round[v])) != 0) {
                    return false;
                }
            }
            for (std::size_t v = 0; v < vertices_; ++v) {
                used[v] |= Bit(round[v]);
            }
        }
        return true;
    }

    // The round of `plan` that the most wanted choice holds (the last choice, the whole
    // field, holds every one).
    static Pairing MostWanted(std::span<const Adjacency> choices, std::span<const Pairing> plan) {
        for (const Adjacency& choice : choices) {
            for (const Pairing& round : plan) {
                bool held = true;
                for (std::size_t v = 0; v < choice.size() && held; ++v) {
                    held = round[v] == kUnpaired || (choice[v] & Bit(round[v])) != 0;
                }
                if (held) {
                    return round;
                }
            }
        }
        assert(false && "the whole field holds every round of the plan");
        return plan.front();
    }

    // The most rounds, up to `limit`, that can be played one after another from `state`.
    int Depth(const State& state, int limit) {
        if (limit == 0) {
            return 0;
        }
        const Bits due = Due(state);
        Adjacency adjacent{};
        for (std::size_t v = 0; v < vertices_; ++v) {
            adjacent[v] =
                v == players_ ? due : state.meets[v] | ((due & Bit(v)) != 0 ? Bit(players_) : 0);
        }
        int best = 0;
        Pairing pairing{};
        const auto visit = [&](const Pairing& found) {
            best = std::max(best, 1 + Depth(After(state, found), limit - 1));
            return best == limit;
        };
        Enumerate(all_, adjacent, pairing, VisitorOf(visit));
        return best;
    }

    // Calls visit with each perfect matching of the vertices in `open` until visit returns
    // true or the steps run out; returns whether either happened. The vertex with the
    // fewest partners left is matched first, so dead ends show early.
    bool Enumerate(Bits open, const Adjacency& adjacent, Pairing& pairing, Visitor visit) {
        if (--stepsLeft_ <= 0) {
            return true;
        }
        if (open == 0) {
            return visit(pairing);
        }
        std::size_t chosen = 0;
        Bits partners = 0;
        int fewest = kMorePartnersThanAny;
        for (Bits m = open; m != 0; m &= m - 1) {
            const auto v = static_cast<std::size_t>(std::countr_zero(m));
            const Bits options = adjacent[v] & open & ~Bit(v);
            const int count = std::popcount(options);
            if (count < fewest) {
                fewest = count;
                chosen = v;
                partners = options;
                if (count == 0) {
                    return false;
                }
            }
        }
        const Bits rest = open & ~Bit(chosen);
        for (Bits m = partners; m != 0; m &= m - 1) {
            const auto u = static_cast<std::size_t>(std::countr_zero(m));
            pairing[chosen] = static_cast<std::uint8_t>(u);
            pairing[u] = static_cast<std::uint8_t>(chosen);
            if (Enumerate(rest & ~Bit(u), adjacent, pairing, visit)) {
                return true;
            }
        }
        return false;
    }

    std::size_t players_;
    bool odd_;
    std::vector<Vertex> order_;  // search position -> roster position
    std::size_t vertices_ = 0;
    Bits all_ = 0;
    Bits maySitOut_ = 0;
    std::array<std::uint32_t, kMostLookAheadVertices> free_{};
    std::int64_t stepsLeft_ = kSteps;
};

}  // namespace

Mates LookAhead(std::span<const GroupGraph> choices, const FutureRounds& future,
                SeededRandom& random) {
    std::vector<Vertex> order(future.players);
    for (Vertex v = 0; v < order.size(); ++v) {
        order[v] = v;
    }
    random.Shuffle(std::span(order));
    Search search(future, std::move(order));
    std::vector<Adjacency> bits;
    bits.reserve(choices.size());
    for (const GroupGraph& graph : choices) {
        bits.push_back(search.BitsOf(graph));
    }
    const int deepest = std::min(kDeepest, search.Horizon(bits.back()) - 1);
    return search.Choose(bits, std::max(deepest, 0), random);
}

}  // namespace vandrel::pairing
