#include "matching.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <climits>
#include <cstdint>
#include <utility>

namespace vandrel::pairing {

GroupGraph::GroupGraph(std::vector<std::uint8_t> groups)
    : groups_(std::move(groups)), excluded_(groups_.size()) {
    assert(groups_.size() < kNoVertex);
    for (Vertex v = 0; v < groups_.size(); ++v) {
        assert(groups_[v] < kMaxGroups);
        members_[groups_[v]].push_back(v);
    }
}

void GroupGraph::AllowGroups(std::uint8_t a, std::uint8_t b) {
    assert(a < kMaxGroups && b < kMaxGroups);
    meets_[a] = static_cast<std::uint16_t>(meets_[a] | (1u << b));
    meets_[b] = static_cast<std::uint16_t>(meets_[b] | (1u << a));
}

void GroupGraph::Exclude(Vertex u, Vertex v) {
    assert(u < VertexCount() && v < VertexCount());
    excluded_[u].push_back(v);
    excluded_[v].push_back(u);
}

// Sorted, without doubles, and without pairs whose groups never meet anyway, so that
// Degree can subtract the list's length.
void GroupGraph::Seal() {
    for (Vertex v = 0; v < excluded_.size(); ++v) {
        std::vector<Vertex>& out = excluded_[v];
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        std::erase_if(out, [&](Vertex u) { return u == v || !GroupsMeet(groups_[v], groups_[u]); });
    }
}

bool GroupGraph::Adjacent(Vertex u, Vertex v) const {
    return u != v && GroupsMeet(groups_[u], groups_[v]) &&
           !std::binary_search(excluded_[u].begin(), excluded_[u].end(), v);
}

std::size_t GroupGraph::Degree(Vertex v) const {
    std::size_t degree = 0;
    for (std::size_t g = 0; g < kMaxGroups; ++g) {
        if (GroupsMeet(groups_[v], static_cast<std::uint8_t>(g))) {
            degree += members_[g].size();
        }
    }
    if (GroupsMeet(groups_[v], groups_[v])) {
        --degree;
    }
    return degree - excluded_[v].size();
}

bool IsMatching(const GroupGraph& graph, const Mates& mates) {
    if (mates.size() != graph.VertexCount()) {
        return false;
    }
    for (Vertex v = 0; v < mates.size(); ++v) {
        const Vertex u = mates[v];
        if (u == kNoVertex) {
            continue;
        }
        if (u >= mates.size() || mates[u] != v || !graph.Adjacent(v, u)) {
            return false;
        }
    }
    return true;
}

bool GroupsMayPairAll(const GroupGraph& graph) {
    if (graph.VertexCount() % 2 != 0) {
        return false;
    }
    // The groups that may stand alone, as bits; every set of them that meet no one of the set,
    // against the groups that meet one of them.
    std::vector<std::uint8_t> lonely;
    for (std::size_t g = 0; g < GroupGraph::kMaxGroups; ++g) {
        const auto group = static_cast<std::uint8_t>(g);
        if (!graph.Members(group).empty() && !graph.GroupsMeet(group, group)) {
            lonely.push_back(group);
        }
    }
    for (std::uint32_t set = 1; set < (1u << lonely.size()); ++set) {
        std::size_t inside = 0;
        std::uint32_t met = 0;  // groups, as bits by group number
        bool apart = true;
        for (std::size_t k = 0; k < lonely.size() && apart; ++k) {
            if ((set >> k & 1u) == 0) {
                continue;
            }
            inside += graph.Members(lonely[k]).size();
            for (std::size_t g = 0; g < GroupGraph::kMaxGroups; ++g) {
                if (graph.GroupsMeet(lonely[k], static_cast<std::uint8_t>(g))) {
                    met |= 1u << g;
                }
            }
            for (std::size_t j = 0; j < k; ++j) {
                apart = apart && ((set >> j & 1u) == 0 || !graph.GroupsMeet(lonely[j], lonely[k]));
            }
        }
        std::size_t around = 0;
        for (std::size_t g = 0; g < GroupGraph::kMaxGroups; ++g) {
            around += (met >> g & 1u) != 0 ? graph.Members(static_cast<std::uint8_t>(g)).size() : 0;
        }
        if (apart && inside > around) {
            return false;
        }
    }
    return true;
}

std::size_t PairCount(const Mates& mates) {
    std::size_t matched = 0;
    for (const Vertex m : mates) {
        matched += m != kNoVertex ? 1 : 0;
    }
    return matched / 2;
}

namespace {

// The unmatched vertices of each group, for the greedy start: a vertex leaves its pool in
// constant time.
class Pools {
public:
    explicit Pools(const GroupGraph& graph) : graph_(graph), slot_(graph.VertexCount()) {
        for (std::size_t g = 0; g < GroupGraph::kMaxGroups; ++g) {
            pools_[g] = graph.Members(static_cast<std::uint8_t>(g));
            for (std::size_t i = 0; i < pools_[g].size(); ++i) {
                slot_[pools_[g][i]] = i;
            }
        }
    }

    void Remove(Vertex v) {
        std::vector<Vertex>& pool = pools_[graph_.GroupOf(v)];
        const std::size_t at = slot_[v];
        pool[at] = pool.back();
        slot_[pool[at]] = at;
        pool.pop_back();
    }

    // An unmatched neighbour of v, chosen by `random`, or kNoVertex. A few guesses first,
    // since nearly every unmatched vertex is a neighbour; then a scan from a random start.
    Vertex PickNeighbour(Vertex v, SeededRandom& random) const {
        std::size_t total = 0;
        for (std::size_t g = 0; g < GroupGraph::kMaxGroups; ++g) {
            if (Meets(v, g)) {
                total += pools_[g].size();
            }
        }
        if (total == 0) {
            return kNoVertex;
        }
        constexpr int kGuesses = 8;
        for (int guess = 0; guess < kGuesses; ++guess) {
            const Vertex u = At(v, static_cast<std::size_t>(random.Below(total)));
            if (graph_.Adjacent(v, u)) {
                return u;
            }
        }
        const std::size_t start = static_cast<std::size_t>(random.Below(total));
        for (std::size_t k = 0; k < total; ++k) {
            const Vertex u = At(v, (start + k) % total);
            if (graph_.Adjacent(v, u)) {
                return u;
            }
        }
        return kNoVertex;
    }

private:
    bool Meets(Vertex v, std::size_t g) const {
        return graph_.GroupsMeet(graph_.GroupOf(v), static_cast<std::uint8_t>(g));
    }

    // The index-th vertex of the pools that v's group meets, taken one after another.
    Vertex At(Vertex v, std::size_t index) const {
        for (std::size_t g = 0;; ++g) {
            if (!Meets(v, g)) {
                continue;
            }
            if (index < pools_[g].size()) {
                return pools_[g][index];
            }
            index -= pools_[g].size();
        }
    }

    const GroupGraph& graph_;
    std::array<std::vector<Vertex>, GroupGraph::kMaxGroups> pools_;
    std::vector<std::size_t> slot_;
};

void GreedyStart(const GroupGraph& graph, SeededRandom& random, Mates& mates) {
    const std::size_t n = graph.VertexCount();
    // The most constrained vertices choose first (the sit-out vertex, then players of a
    // kind that may meet only the other kind); the seed orders the rest.
    struct Turn {
        std::size_t degree;
        std::uint64_t key;
        Vertex v;
    };
    std::vector<Turn> turns;
    turns.reserve(n);
    for (Vertex v = 0; v < n; ++v) {
        turns.push_back({graph.Degree(v), random.Next(), v});
    }
    std::sort(turns.begin(), turns.end(), [](const Turn& a, const Turn& b) {
        return a.degree != b.degree ? a.degree < b.degree
               : a.key != b.key     ? a.key < b.key
                                    : a.v < b.v;
    });
    Pools pools(graph);
    for (const Turn& turn : turns) {
        const Vertex v = turn.v;
        if (mates[v] != kNoVertex) {
            continue;
        }
        pools.Remove(v);
        const Vertex u = pools.PickNeighbour(v, random);
        if (u == kNoVertex) {
            continue;
        }
        pools.Remove(u);
        mates[v] = u;
        mates[u] = v;
    }
}

// A set of positions 0..size-1 that finds the next member from a position in a few word
// reads, however sparse the set: a bit per position, and a bit per word that is not zero.
class PositionSet {
public:
    static constexpr std::size_t kNone = SIZE_MAX;

    PositionSet() = default;
    explicit PositionSet(std::size_t size)
        : words_(WordsFor(size), 0), summary_(WordsFor(words_.size()), 0) {}

    void Insert(std::size_t i) {
        words_[i / kBits] |= Bit(i);
        summary_[i / kBits / kBits] |= Bit(i / kBits);
    }

    void Erase(std::size_t i) {
        std::uint64_t& word = words_[i / kBits];
        word &= ~Bit(i);
        if (word == 0) {
            summary_[i / kBits / kBits] &= ~Bit(i / kBits);
        }
    }

    // The least member not below `from`, or kNone.
    [[nodiscard]] std::size_t NextFrom(std::size_t from) const {
        std::size_t w = from / kBits;
        if (w >= words_.size()) {
            return kNone;
        }
        const std::uint64_t here = words_[w] & (~std::uint64_t{0} << (from % kBits));
        if (here != 0) {
            return w * kBits + static_cast<std::size_t>(std::countr_zero(here));
        }
        w = NextWord(w + 1);
        return w == kNone ? kNone
                          : w * kBits + static_cast<std::size_t>(std::countr_zero(words_[w]));
    }

private:
    static constexpr std::size_t kBits = 64;
    static std::size_t WordsFor(std::size_t bits) { return (bits + kBits - 1) / kBits; }
    static std::uint64_t Bit(std::size_t i) { return std::uint64_t{1} << (i % kBits); }

    // The first word not below `w` with a member, or kNone.
    [[nodiscard]] std::size_t NextWord(std::size_t w) const {
        std::size_t s = w / kBits;
        if (s >= summary_.size()) {
            return kNone;
        }
        std::uint64_t bits = summary_[s] & (~std::uint64_t{0} << (w % kBits));
        while (bits == 0) {
            if (++s == summary_.size()) {
                return kNone;
            }
            bits = summary_[s];
        }
        return s * kBits + static_cast<std::size_t>(std::countr_zero(bits));
    }

    std::vector<std::uint64_t> words_;
    std::vector<std::uint64_t> summary_;
};

// Edmonds' algorithm, one search from one exposed vertex at a time: a search tree of
// alternating paths grown breadth first, each odd cycle (blossom) shrunk to its base.
//
// A vertex is scanned by visiting its neighbours in the graph's order (AnyNeighbour's), but
// only those a visit can act on: vertices not yet labelled, and even vertices of another
// blossom. In a nearly complete graph a search labels almost every vertex within a few
// scans and merges them into the root's blossom, after which a scan that went through every
// neighbour would find all but a handful of them already settled for it; the open vertices
// are kept per group as sets of positions instead, so that a scan costs what it can act on.
// The visits and their order are the same as going through every neighbour, and so are the
// paths and the matching.
class Augmenter {
public:
    Augmenter(const GroupGraph& graph, Mates& mates)
        : graph_(graph),
          mates_(mates),
          parent_(graph.VertexCount(), kNoVertex),
          base_(graph.VertexCount()),
          nextInBlossom_(graph.VertexCount(), kNoVertex),
          lastInBlossom_(graph.VertexCount()),
          slot_(graph.VertexCount()),
          even_(graph.VertexCount(), 0),
          seen_(graph.VertexCount(), 0),
          settled_(graph.VertexCount(), 0) {
        for (Vertex v = 0; v < graph.VertexCount(); ++v) {
            base_[v] = v;
            lastInBlossom_[v] = v;
        }
        for (std::size_t g = 0; g < GroupGraph::kMaxGroups; ++g) {
            const std::vector<Vertex>& members = graph.Members(static_cast<std::uint8_t>(g));
            open_[g] = PositionSet(members.size());
            inRootBlossom_[g] = PositionSet(members.size());
            for (std::size_t i = 0; i < members.size(); ++i) {
                slot_[members[i]] = i;
                open_[g].Insert(i);
            }
        }
    }

    // Grows the matching by one along a path from `root`; false if there is none. A vertex
    // with no path now has none after later augmentations either, so one try each is
    // enough; and no later path passes through the tree of a search that failed, so its
    // vertices are left out of later searches, which keeps a graph with many unmatched
    // vertices from being searched whole again and again.
    bool Augment(Vertex root) {
        Vertex end = FindPath(root);
        if (end == kNoVertex) {
            for (const Vertex v : tree_) {
                settled_[v] = 1;
                Open(v).Erase(slot_[v]);
                RootBlossom(v).Erase(slot_[v]);
            }
            return false;
        }
        while (end != kNoVertex) {
            const Vertex previous = parent_[end];
            const Vertex next = mates_[previous];
            mates_[end] = previous;
            mates_[previous] = end;
            end = next;
        }
        return true;
    }

private:
    // Vertices neither labelled in this search nor settled, and even vertices whose blossom
    // is not the root's; and the even vertices of the root's blossom, which only a vertex
    // outside it can act on.
    PositionSet& Open(Vertex v) { return open_[graph_.GroupOf(v)]; }
    PositionSet& RootBlossom(Vertex v) { return inRootBlossom_[graph_.GroupOf(v)]; }

    // Labels are cleared only where the last search set them, so that the many short
    // searches of a nearly complete graph cost what they visit, not the whole graph each.
    void ClearTree() {
        for (const Vertex v : tree_) {
            parent_[v] = kNoVertex;
            even_[v] = 0;
            base_[v] = v;
            nextInBlossom_[v] = kNoVertex;
            lastInBlossom_[v] = v;
            RootBlossom(v).Erase(slot_[v]);
            if (settled_[v] == 0) {
                Open(v).Insert(slot_[v]);
            }
        }
        tree_.clear();
    }

    void AddEven(Vertex v) {
        even_[v] = 1;
        queue_.push_back(v);
        tree_.push_back(v);
        if (v == root_) {
            Open(v).Erase(slot_[v]);
            RootBlossom(v).Insert(slot_[v]);
        }
    }

    Vertex FindPath(Vertex root) {
        ClearTree();
        queue_.clear();
        root_ = root;
        AddEven(root);
        for (std::size_t head = 0; head < queue_.size(); ++head) {
            const Vertex found = Scan(queue_[head]);
            if (found != kNoVertex) {
                return found;
            }
        }
        return kNoVertex;
    }

    // Visits v's neighbours that a visit may act on, in AnyNeighbour's order; returns an
    // unmatched vertex reached, or kNoVertex.
    Vertex Scan(Vertex v) {
        const std::vector<Vertex>& out = graph_.Excluded(v);
        for (std::size_t g = 0; g < GroupGraph::kMaxGroups; ++g) {
            const auto group = static_cast<std::uint8_t>(g);
            if (!graph_.GroupsMeet(graph_.GroupOf(v), group)) {
                continue;
            }
            const std::vector<Vertex>& members = graph_.Members(group);
            auto skip = out.begin();
            for (std::size_t at = NextToVisit(v, g, 0); at != PositionSet::kNone;
                 at = NextToVisit(v, g, at + 1)) {
                const Vertex u = members[at];
                while (skip != out.end() && *skip < u) {
                    ++skip;
                }
                if (u == v || (skip != out.end() && *skip == u)) {
                    continue;
                }
                if (Visit(v, u)) {
                    return u;
                }
            }
        }
        return kNoVertex;
    }

    // The next position of group g from `from` that a visit from v may act on. The root's
    // blossom matters only to a vertex outside it, and once such a vertex meets it, the
    // vertex is inside.
    std::size_t NextToVisit(Vertex v, std::size_t g, std::size_t from) {
        const std::size_t open = open_[g].NextFrom(from);
        if (Base(v) == root_) {
            return open;
        }
        return std::min(open, inRootBlossom_[g].NextFrom(from));
    }

    // The visit of u from v; true when u is unmatched, the end of an augmenting path.
    bool Visit(Vertex v, Vertex u) {
        if (settled_[u] != 0 || mates_[v] == u || Base(v) == Base(u)) {
            return false;
        }
        if (u == root_ || (mates_[u] != kNoVertex && parent_[mates_[u]] != kNoVertex)) {
            ShrinkBlossom(v, u);
        } else if (parent_[u] == kNoVertex) {
            parent_[u] = v;
            tree_.push_back(u);
            if (mates_[u] == kNoVertex) {
                return true;
            }
            Open(u).Erase(slot_[u]);
            AddEven(mates_[u]);
        }
        return false;
    }

    // The base of the blossom v is in (v itself when in none): blossoms are sets that merge,
    // kept as a union-find forest whose roots are the bases, so that shrinking a blossom
    // costs the length of its cycle, not a pass over the whole tree.
    Vertex Base(Vertex v) {
        Vertex root = v;
        while (base_[root] != root) {
            root = base_[root];
        }
        while (base_[v] != root) {
            const Vertex next = base_[v];
            base_[v] = root;
            v = next;
        }
        return root;
    }

    // v and u are both even: the cycle through their common ancestor becomes one vertex.
    // Both paths are walked with the bases as they were, then merged.
    void ShrinkBlossom(Vertex v, Vertex u) {
        const Vertex common = CommonBase(v, u);
        onCycle_.clear();
        MarkPath(v, common, u);
        MarkPath(u, common, v);
        for (const Vertex w : onCycle_) {
            const Vertex base = Base(w);
            if (base != common) {
                Merge(base, common);
            }
            if (even_[w] == 0) {
                even_[w] = 1;
                queue_.push_back(w);
                if (common != root_) {
                    Open(w).Insert(slot_[w]);
                }
            }
        }
    }

    // The blossom based at `from` joins the one based at `into`; its members' lists are
    // spliced, and when `into` is the root's blossom its members move there.
    void Merge(Vertex from, Vertex into) {
        if (into == root_) {
            for (Vertex w = from; w != kNoVertex; w = nextInBlossom_[w]) {
                Open(w).Erase(slot_[w]);
                RootBlossom(w).Insert(slot_[w]);
            }
        }
        nextInBlossom_[lastInBlossom_[into]] = from;
        lastInBlossom_[into] = lastInBlossom_[from];
        base_[from] = into;
    }

    Vertex CommonBase(Vertex a, Vertex b) {
        ++stamp_;
        for (;;) {
            a = Base(a);
            seen_[a] = stamp_;
            if (mates_[a] == kNoVertex) {
                break;
            }
            a = parent_[mates_[a]];
        }
        for (;;) {
            b = Base(b);
            if (seen_[b] == stamp_) {
                return b;
            }
            b = parent_[mates_[b]];
        }
    }

    // Walks from v up to the common base, pointing the parents round the cycle and noting
    // its vertices.
    void MarkPath(Vertex v, Vertex common, Vertex child) {
        while (Base(v) != common) {
            const Vertex odd = mates_[v];
            onCycle_.push_back(v);
            onCycle_.push_back(odd);
            parent_[v] = child;
            child = odd;
            v = parent_[odd];
        }
    }

    const GroupGraph& graph_;
    Mates& mates_;
    Vertex root_ = kNoVertex;
    std::vector<Vertex> parent_;
    std::vector<Vertex> base_;
    // The members of each blossom as a list from its base: the next member, and at the base
    // the last.
    std::vector<Vertex> nextInBlossom_;
    std::vector<Vertex> lastInBlossom_;
    std::vector<std::size_t> slot_;  // a vertex's position among its group's members
    std::array<PositionSet, GroupGraph::kMaxGroups> open_{};
    std::array<PositionSet, GroupGraph::kMaxGroups> inRootBlossom_{};
    std::vector<std::uint8_t> even_;
    std::vector<std::uint64_t> seen_;
    std::uint64_t stamp_ = 0;
    std::vector<std::uint8_t> settled_;  // in the tree of a failed search
    std::vector<Vertex> queue_;
    std::vector<Vertex> tree_;  // every vertex the current search labelled
    std::vector<Vertex> onCycle_;
};

// The vertices the greedy start left unmatched, paired two by two through one matched pair
// each: a and x unmatched, u-w matched, a-u and w-x edges, become a-u and w-x. In a large
// field each search of Edmonds' method labels nearly the whole graph before it finds its
// path, and the greedy start leaves hundreds of vertices unmatched, most of them two steps
// apart like this. Each vertex tries a bounded number of pairs, the first ones in the graph's
// order, so the cost stays linear; the searches complete whatever is left.
void PairLeftoversThroughOnePair(const GroupGraph& graph, Mates& mates) {
    std::array<std::vector<Vertex>, GroupGraph::kMaxGroups> leftovers;
    for (Vertex v = 0; v < graph.VertexCount(); ++v) {
        if (mates[v] == kNoVertex) {
            leftovers[graph.GroupOf(v)].push_back(v);
        }
    }
    // An unmatched neighbour of w other than a, among the first few of each group w meets.
    const auto partnerFor = [&](Vertex w, Vertex a) {
        constexpr std::size_t kTriesPerGroup = 4;
        for (std::size_t g = 0; g < GroupGraph::kMaxGroups; ++g) {
            if (!graph.GroupsMeet(graph.GroupOf(w), static_cast<std::uint8_t>(g))) {
                continue;
            }
            std::size_t tries = 0;
            for (const Vertex x : leftovers[g]) {
                if (mates[x] == kNoVertex && x != a && ++tries <= kTriesPerGroup &&
                    graph.Adjacent(w, x)) {
                    return x;
                }
            }
        }
        return kNoVertex;
    };
    for (const std::vector<Vertex>& group : leftovers) {
        for (const Vertex a : group) {
            // Only a partner u whose own partner's group meets a group with vertices left over
            // is worth a try.
            std::uint32_t wanted = 0;
            for (std::size_t g = 0; g < GroupGraph::kMaxGroups; ++g) {
                for (std::size_t h = 0; h < GroupGraph::kMaxGroups; ++h) {
                    if (!leftovers[h].empty() && graph.GroupsMeet(static_cast<std::uint8_t>(g),
                                                                  static_cast<std::uint8_t>(h))) {
                        wanted |= 1u << g;
                    }
                }
            }
            std::size_t tries = 0;
            constexpr std::size_t kPairsPerVertex = 64;
            graph.AnyNeighbour(a, [&](Vertex u) {
                const Vertex w = mates[u];
                if (mates[a] != kNoVertex || tries > kPairsPerVertex) {
                    return true;
                }
                if (w == kNoVertex || (wanted >> graph.GroupOf(w) & 1u) == 0) {
                    return false;
                }
                ++tries;
                const Vertex x = partnerFor(w, a);
                if (x == kNoVertex) {
                    return false;
                }
                mates[a] = u;
                mates[u] = a;
                mates[w] = x;
                mates[x] = w;
                return true;
            });
        }
    }
}

}  // namespace

void GrowMatching(const GroupGraph& graph, Mates& mates) {
    assert(IsMatching(graph, mates));
    Augmenter augmenter(graph, mates);
    for (Vertex v = 0; v < graph.VertexCount(); ++v) {
        if (mates[v] == kNoVertex) {
            augmenter.Augment(v);
        }
    }
    assert(IsMatching(graph, mates));
}

Mates MaximumMatching(const GroupGraph& graph, SeededRandom& random) {
    Mates mates(graph.VertexCount(), kNoVertex);
    GreedyStart(graph, random, mates);
    if (graph.VertexCount() > kMostVerticesSearchedOnly) {
        PairLeftoversThroughOnePair(graph, mates);
    }
    GrowMatching(graph, mates);
    assert(IsMatching(graph, mates));
    return mates;
}

}  // namespace vandrel::pairing
