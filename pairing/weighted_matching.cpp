#include "weighted_matching.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace vandrel::pairing {
namespace {

Cost Negated(const Cost& cost) { return Cost{} - cost; }

// Slacks between two S-blossoms are even in every part: the duals of all vertices of a
// search tree share the parity of its root, and all roots share one dual.
Cost Half(Cost cost) {
    for (std::int64_t& part : cost.parts) {
        assert(part % 2 == 0);  // invariant 4 of weighted_matching.h
        part /= 2;
    }
    return cost;
}

// A walk round a blossom's cycle of children from the one at `index` to its base (child 0)
// along the side of even length: forward from an odd index (counted from -size, so that the
// walk ends at 0), backward from an even one. `trick` picks, of the two endpoints that the
// child list keeps for each edge of the cycle, the one pointing the way of the walk.
struct CycleWalk {
    int size = 0;
    int start = 0;
    int step = 0;
    int trick = 0;

    [[nodiscard]] int At(int k) const { return ((k % size) + size) % size; }
};

CycleWalk WalkToBase(int index, int size) {
    if ((index & 1) != 0) {
        return {size, index - size, 1, 0};
    }
    return {size, index, -1, 1};
}

int IndexOf(const std::vector<int>& children, int child) {
    return static_cast<int>(std::find(children.begin(), children.end(), child) - children.begin());
}

// The labels of a search: a top-level blossom is free, S (even: reached by a matched edge
// or a root) or T (odd: reached by an unmatched edge). kBreadcrumb marks a blossom on the
// way while the common ancestor of two S-blossoms is looked for.
enum Label : int { kFree = 0, kS = 1, kT = 2, kBreadcrumb = 5 };

// Vertices are 0..n-1, blossoms n..2n-1. An endpoint p names one end of edge p / 2: the edge
// seen from the other end; p ^ 1 is the opposite end. Weights are negated costs, so that
// the search maximises, as the method is usually written.
class Blossoms {
public:
    Blossoms(std::size_t vertexCount, std::span<const CostedEdge> edges)
        : n_(static_cast<int>(vertexCount)),
          m_(static_cast<int>(edges.size())),
          endpoint_(2 * edges.size()),
          weight_(edges.size()),
          mate_(vertexCount, -1),
          label_(2 * vertexCount, kFree),
          labelEnd_(2 * vertexCount, -1),
          inBlossom_(vertexCount),
          parent_(2 * vertexCount, -1),
          children_(2 * vertexCount),
          base_(2 * vertexCount, -1),
          endpoints_(2 * vertexCount),
          bestEdge_(2 * vertexCount, -1),
          bestEdges_(2 * vertexCount),
          hasBestEdges_(2 * vertexCount, 0),
          dual_(2 * vertexCount),
          allowed_(edges.size(), 0),
          bestEdgeTo_(2 * vertexCount, -1) {
        std::vector<int> degree(vertexCount + 1, 0);
        for (std::size_t k = 0; k < edges.size(); ++k) {
            endpoint_[2 * k] = static_cast<int>(edges[k].u);
            endpoint_[2 * k + 1] = static_cast<int>(edges[k].v);
            weight_[k] = Negated(edges[k].cost);
            ++degree[edges[k].u];
            ++degree[edges[k].v];
        }
        neighbourStart_.assign(vertexCount + 1, 0);
        for (std::size_t v = 0; v < vertexCount; ++v) {
            neighbourStart_[v + 1] = neighbourStart_[v] + degree[v];
        }
        neighbours_.resize(2 * edges.size());
        std::vector<int> fill(neighbourStart_.begin(), neighbourStart_.end() - 1);
        for (std::size_t k = 0; k < edges.size(); ++k) {
            neighbours_[fill[edges[k].u]++] = static_cast<int>(2 * k + 1);
            neighbours_[fill[edges[k].v]++] = static_cast<int>(2 * k);
        }
        Cost most = m_ > 0 ? weight_[0] : Cost{};
        for (const Cost& w : weight_) {
            most = std::max(most, w);
        }
        for (int v = 0; v < n_; ++v) {
            inBlossom_[v] = v;
            base_[v] = v;
            dual_[v] = most;
        }
        for (int b = 2 * n_ - 1; b >= n_; --b) {
            unused_.push_back(b);
        }
        GreedyStart(most);
    }

    std::vector<std::uint32_t> Solve() {
        for (int stage = 0; stage < n_; ++stage) {
            if (unused_.size() == static_cast<std::size_t>(n_)) {
                TightPaths(*this).GrowAll();
            }
            if (!Stage()) {
                break;
            }
            for (int b = n_; b < 2 * n_; ++b) {
                if (parent_[b] == -1 && base_[b] >= 0 && label_[b] == kS && dual_[b] == Cost{}) {
                    Expand(b, true);
                }
            }
        }
        assert(KeepsInvariants());
        std::vector<std::uint32_t> mates(static_cast<std::size_t>(n_), kUnmatched);
        for (int v = 0; v < n_; ++v) {
            if (mate_[v] >= 0) {
                mates[v] = static_cast<std::uint32_t>(endpoint_[mate_[v]]);
            }
        }
        return mates;
    }

    // Per edge, kOffFace when it is not tight, else how many blossoms of positive dual it has
    // exactly one end in (see MatchingFace).
    [[nodiscard]] std::vector<std::int64_t> Crossings() const {
        std::vector<std::int64_t> crossings(static_cast<std::size_t>(m_), kOffFace);
        for (int k = 0; k < m_; ++k) {
            std::int64_t crossed = 0;
            if (endpoint_[2 * k] != endpoint_[2 * k + 1] && FullSlack(k, crossed) == Cost{}) {
                crossings[static_cast<std::size_t>(k)] = crossed;
            }
        }
        return crossings;
    }

private:
    // Invariants 1-4 of weighted_matching.h, over every edge and blossom: for the assertion
    // once the matching is found, since it costs a pass over the edges for each level of
    // nesting.
    [[nodiscard]] bool KeepsInvariants() const {
        for (int k = 0; k < m_; ++k) {
            const int u = endpoint_[2 * k];
            const int v = endpoint_[2 * k + 1];
            if (u == v) {
                continue;
            }
            std::int64_t crossed = 0;
            const Cost slack = FullSlack(k, crossed);
            if (slack < Cost{}) {
                return false;  // 1
            }
            const bool matched = mate_[u] != -1 && mate_[u] / 2 == k;
            if (matched != (mate_[v] != -1 && mate_[v] / 2 == k) || (matched && slack != Cost{})) {
                return false;  // 2
            }
        }
        for (int b = n_; b < 2 * n_; ++b) {
            if (base_[b] < 0) {
                continue;
            }
            if (dual_[b] < Cost{}) {
                return false;  // 3
            }
            // A full blossom: every second edge of its cycle, from the base's, is matched.
            const std::vector<int>& endps = endpoints_[b];
            for (std::size_t i = 1; dual_[b] > Cost{} && i < endps.size(); i += 2) {
                const int p = endps[i];
                if (mate_[endpoint_[p]] != (p ^ 1) || mate_[endpoint_[p ^ 1]] != p) {
                    return false;  // 3
                }
            }
        }
        return UnmatchedShareOneDual();  // 4
    }

    // The slack of edge k with the duals of the blossoms holding both ends, which Slack leaves
    // out since the search never weighs an edge inside a blossom; into `crossed`, how many
    // blossoms of positive dual hold one end only. The blossoms holding a vertex are the
    // chain of its parents: O(depth^2), for the face and the assertions only.
    [[nodiscard]] Cost FullSlack(int k, std::int64_t& crossed) const {
        Cost slack = Slack(k);
        crossed = 0;
        for (int end = 0; end < 2; ++end) {
            const int other = endpoint_[2 * k + 1 - end];
            for (int b = parent_[endpoint_[2 * k + end]]; b != -1; b = parent_[b]) {
                if (!Holds(b, other)) {
                    crossed += dual_[b] > Cost{} ? 1 : 0;
                } else if (end == 0) {
                    slack = slack + dual_[b] + dual_[b];
                }
            }
        }
        return slack;
    }

    // Whether blossom b holds vertex v.
    [[nodiscard]] bool Holds(int b, int v) const {
        for (int t = parent_[v]; t != -1; t = parent_[t]) {
            if (t == b) {
                return true;
            }
        }
        return false;
    }

    // The edges of the greatest weight are tight under the starting duals; pairing along
    // them keeps every invariant of the method, as if each pair had been a stage of its own.
    void GreedyStart(const Cost& most) {
        for (int k = 0; k < m_; ++k) {
            const int u = endpoint_[2 * k];
            const int v = endpoint_[2 * k + 1];
            if (weight_[k] == most && u != v && mate_[u] == -1 && mate_[v] == -1) {
                Match(k);
            }
        }
    }

    void Match(int k) {
        mate_[endpoint_[2 * k]] = 2 * k + 1;
        mate_[endpoint_[2 * k + 1]] = 2 * k;
    }

    // Edmonds' augmenting paths with blossoms, on tight edges only, while no blossom of the
    // weighted search holds a dual: one search from each unmatched vertex; the vertices of a
    // search that failed stay out of later ones, since no augmenting path passes through
    // them. Unmatched vertices all keep one dual, so every invariant of the weighted search
    // holds after it, and one step of the duals that makes many edges tight at once is
    // followed by all the pairs it allows, not by a stage for each.
    class TightPaths {
    public:
        explicit TightPaths(Blossoms& outer)
            : outer_(outer),
              parentEdge_(outer.n_, -1),
              base_(outer.n_),
              even_(outer.n_, 0),
              seen_(outer.n_, 0),
              settled_(outer.n_, 0) {
            for (int v = 0; v < outer.n_; ++v) {
                base_[v] = v;
            }
        }

        void GrowAll() {
            for (int v = 0; v < outer_.n_; ++v) {
                if (outer_.mate_[v] == -1) {
                    Grow(v);
                }
            }
        }

    private:
        [[nodiscard]] int Mate(int v) const {
            return outer_.mate_[v] == -1 ? -1 : outer_.endpoint_[outer_.mate_[v]];
        }
        [[nodiscard]] int Parent(int v) const {
            const int k = parentEdge_[v];
            if (k == -1) {
                return -1;
            }
            const int a = outer_.endpoint_[2 * k];
            return a == v ? outer_.endpoint_[2 * k + 1] : a;
        }

        void Grow(int root) {
            const int end = FindPath(root);
            if (end == -1) {
                for (const int v : tree_) {
                    settled_[v] = 1;
                }
                return;
            }
            int v = end;
            while (v != -1) {
                const int previous = Parent(v);
                const int next = Mate(previous);
                outer_.Match(parentEdge_[v]);
                v = next;
            }
        }

        void ClearTree() {
            for (const int v : tree_) {
                parentEdge_[v] = -1;
                even_[v] = 0;
                base_[v] = v;
            }
            tree_.clear();
        }

        void AddEven(int v) {
            even_[v] = 1;
            queue_.push_back(v);
            tree_.push_back(v);
        }

        int FindPath(int root) {
            ClearTree();
            queue_.clear();
            AddEven(root);
            for (std::size_t head = 0; head < queue_.size(); ++head) {
                const int v = queue_[head];
                for (int i = outer_.neighbourStart_[v]; i < outer_.neighbourStart_[v + 1]; ++i) {
                    const int k = outer_.neighbours_[i] / 2;
                    const int u = outer_.endpoint_[outer_.neighbours_[i]];
                    if (u == v || settled_[u] != 0 || Mate(v) == u || Base(v) == Base(u) ||
                        Cost{} < outer_.Slack(k)) {
                        continue;
                    }
                    if (u == root || (Mate(u) != -1 && parentEdge_[Mate(u)] != -1)) {
                        ShrinkBlossom(v, u, k);
                    } else if (parentEdge_[u] == -1) {
                        parentEdge_[u] = k;
                        tree_.push_back(u);
                        if (Mate(u) == -1) {
                            return u;
                        }
                        AddEven(Mate(u));
                    }
                }
            }
            return -1;
        }

        int Base(int v) {
            int root = v;
            while (base_[root] != root) {
                root = base_[root];
            }
            while (base_[v] != root) {
                const int next = base_[v];
                base_[v] = root;
                v = next;
            }
            return root;
        }

        void ShrinkBlossom(int v, int u, int k) {
            const int common = CommonBase(v, u);
            onCycle_.clear();
            MarkPath(v, common, k);
            MarkPath(u, common, k);
            for (const int w : onCycle_) {
                base_[Base(w)] = common;
                if (even_[w] == 0) {
                    even_[w] = 1;
                    queue_.push_back(w);
                }
            }
        }

        int CommonBase(int a, int b) {
            ++stamp_;
            for (;;) {
                a = Base(a);
                seen_[a] = stamp_;
                if (Mate(a) == -1) {
                    break;
                }
                a = Parent(Mate(a));
            }
            for (;;) {
                b = Base(b);
                if (seen_[b] == stamp_) {
                    return b;
                }
                b = Parent(Mate(b));
            }
        }

        // Walks from v up to the common base, pointing the parents round the cycle; `edge`
        // joins v to the vertex it now hangs from.
        void MarkPath(int v, int common, int edge) {
            while (Base(v) != common) {
                const int odd = Mate(v);
                onCycle_.push_back(v);
                onCycle_.push_back(odd);
                const int up = parentEdge_[odd];
                parentEdge_[v] = edge;
                edge = up;
                v = Parent(odd);
            }
        }

        Blossoms& outer_;
        std::vector<int> parentEdge_;  // the edge to the parent in the search tree
        std::vector<int> base_;
        std::vector<std::uint8_t> even_;
        std::vector<std::uint64_t> seen_;
        std::uint64_t stamp_ = 0;
        std::vector<std::uint8_t> settled_;
        std::vector<int> queue_;
        std::vector<int> tree_;
        std::vector<int> onCycle_;
    };

    [[nodiscard]] Cost Slack(int k) const {
        return dual_[endpoint_[2 * k]] + dual_[endpoint_[2 * k + 1]] - weight_[k] - weight_[k];
    }

    // The vertices of blossom b, into `leaves`.
    void Leaves(int b, std::vector<int>& leaves) const {
        leaves.clear();
        std::vector<int>& stack = leafStack_;
        stack.assign(1, b);
        while (!stack.empty()) {
            const int t = stack.back();
            stack.pop_back();
            if (t < n_) {
                leaves.push_back(t);
            } else {
                stack.insert(stack.end(), children_[t].begin(), children_[t].end());
            }
        }
    }

    void AssignLabel(int w, int t, int p) {
        for (;;) {
            const int b = inBlossom_[w];
            label_[w] = label_[b] = t;
            labelEnd_[w] = labelEnd_[b] = p;
            bestEdge_[w] = bestEdge_[b] = -1;
            if (t == kS) {
                if (b < n_) {
                    queue_.push_back(b);
                } else {
                    Leaves(b, leaves_);
                    queue_.insert(queue_.end(), leaves_.begin(), leaves_.end());
                }
                return;
            }
            // T: the mate of its base becomes S.
            const int base = base_[b];
            w = endpoint_[mate_[base]];
            t = kS;
            p = mate_[base] ^ 1;
        }
    }

    // The base of the blossom where the tree paths from v and w meet, or -1 when they reach
    // two different roots (an augmenting path).
    int ScanBlossom(int v, int w) {
        std::vector<int> path;
        int base = -1;
        while (v != -1 || w != -1) {
            int b = inBlossom_[v];
            if ((label_[b] & 4) != 0) {
                base = base_[b];
                break;
            }
            path.push_back(b);
            label_[b] = kBreadcrumb;
            if (labelEnd_[b] == -1) {
                v = -1;
            } else {
                v = endpoint_[labelEnd_[b]];
                b = inBlossom_[v];
                v = endpoint_[labelEnd_[b]];
            }
            if (w != -1) {
                std::swap(v, w);
            }
        }
        for (const int b : path) {
            label_[b] = kS;
        }
        return base;
    }

    void AddBlossom(int base, int k) {
        int v = endpoint_[2 * k];
        int w = endpoint_[2 * k + 1];
        const int bb = inBlossom_[base];
        int bv = inBlossom_[v];
        int bw = inBlossom_[w];
        const int b = unused_.back();
        unused_.pop_back();
        base_[b] = base;
        parent_[b] = -1;
        parent_[bb] = b;
        std::vector<int>& path = children_[b];
        std::vector<int>& endps = endpoints_[b];
        path.clear();
        endps.clear();
        while (bv != bb) {
            parent_[bv] = b;
            path.push_back(bv);
            endps.push_back(labelEnd_[bv]);
            v = endpoint_[labelEnd_[bv]];
            bv = inBlossom_[v];
        }
        path.push_back(bb);
        std::reverse(path.begin(), path.end());
        std::reverse(endps.begin(), endps.end());
        endps.push_back(2 * k);
        while (bw != bb) {
            parent_[bw] = b;
            path.push_back(bw);
            endps.push_back(labelEnd_[bw] ^ 1);
            w = endpoint_[labelEnd_[bw]];
            bw = inBlossom_[w];
        }
        label_[b] = kS;
        labelEnd_[b] = labelEnd_[bb];
        dual_[b] = Cost{};
        std::vector<int> leaves;
        Leaves(b, leaves);
        for (const int leaf : leaves) {
            if (label_[inBlossom_[leaf]] == kT) {
                queue_.push_back(leaf);
            }
            inBlossom_[leaf] = b;
        }
        // The least-slack edge from the new blossom to each other S-blossom.
        std::vector<int> touched;
        const auto consider = [&](int edge) {
            int j = endpoint_[2 * edge + 1];
            if (inBlossom_[j] == b) {
                j = endpoint_[2 * edge];
            }
            const int bj = inBlossom_[j];
            if (bj != b && label_[bj] == kS &&
                (bestEdgeTo_[bj] == -1 || Slack(edge) < Slack(bestEdgeTo_[bj]))) {
                if (bestEdgeTo_[bj] == -1) {
                    touched.push_back(bj);
                }
                bestEdgeTo_[bj] = edge;
            }
        };
        for (const int child : path) {
            if (hasBestEdges_[child] == 0) {
                std::vector<int> childLeaves;
                Leaves(child, childLeaves);
                for (const int leaf : childLeaves) {
                    for (int i = neighbourStart_[leaf]; i < neighbourStart_[leaf + 1]; ++i) {
                        consider(neighbours_[i] / 2);
                    }
                }
            } else {
                for (const int edge : bestEdges_[child]) {
                    consider(edge);
                }
            }
            bestEdges_[child].clear();
            hasBestEdges_[child] = 0;
            bestEdge_[child] = -1;
        }
        bestEdges_[b].clear();
        for (const int bj : touched) {
            bestEdges_[b].push_back(bestEdgeTo_[bj]);
            bestEdgeTo_[bj] = -1;
        }
        hasBestEdges_[b] = 1;
        bestEdge_[b] = -1;
        for (const int edge : bestEdges_[b]) {
            if (bestEdge_[b] == -1 || Slack(edge) < Slack(bestEdge_[b])) {
                bestEdge_[b] = edge;
            }
        }
    }

    void Expand(int b, bool endStage) {
        for (const int s : children_[b]) {
            parent_[s] = -1;
            if (s < n_) {
                inBlossom_[s] = s;
            } else if (endStage && dual_[s] == Cost{}) {
                Expand(s, endStage);
            } else {
                std::vector<int> leaves;
                Leaves(s, leaves);
                for (const int leaf : leaves) {
                    inBlossom_[leaf] = s;
                }
            }
        }
        if (!endStage && label_[b] == kT) {
            RelabelExpandedT(b);
        }
        label_[b] = labelEnd_[b] = -1;
        children_[b].clear();
        endpoints_[b].clear();
        base_[b] = -1;
        bestEdges_[b].clear();
        hasBestEdges_[b] = 0;
        bestEdge_[b] = -1;
        unused_.push_back(b);
    }

    // A T-blossom taken apart in the middle of a stage: the children on the even path from
    // where the tree enters it to its base take labels again, so that the tree stays whole.
    void RelabelExpandedT(int b) {
        const std::vector<int>& childs = children_[b];
        const std::vector<int>& endps = endpoints_[b];
        const int entry = inBlossom_[endpoint_[labelEnd_[b] ^ 1]];
        const CycleWalk walk = WalkToBase(IndexOf(childs, entry), static_cast<int>(childs.size()));
        const auto at = [&walk](int k) { return walk.At(k); };
        int j = walk.start;
        const int step = walk.step;
        const int trick = walk.trick;
        int p = labelEnd_[b];
        while (j != 0) {
            label_[endpoint_[p ^ 1]] = kFree;
            label_[endpoint_[endps[at(j - trick)] ^ trick ^ 1]] = kFree;
            AssignLabel(endpoint_[p ^ 1], kT, p);
            allowed_[endps[at(j - trick)] / 2] = 1;
            j += step;
            p = endps[at(j - trick)] ^ trick;
            allowed_[p / 2] = 1;
            j += step;
        }
        int bv = childs[at(j)];
        label_[endpoint_[p ^ 1]] = label_[bv] = kT;
        labelEnd_[endpoint_[p ^ 1]] = labelEnd_[bv] = p;
        bestEdge_[bv] = -1;
        j += step;
        while (childs[at(j)] != entry) {
            bv = childs[at(j)];
            if (label_[bv] == kS) {
                j += step;
                continue;
            }
            std::vector<int> leaves;
            Leaves(bv, leaves);
            int reached = -1;
            for (const int leaf : leaves) {
                if (label_[leaf] != kFree) {
                    reached = leaf;
                    break;
                }
            }
            if (reached != -1) {
                label_[reached] = kFree;
                label_[endpoint_[mate_[base_[bv]]]] = kFree;
                AssignLabel(reached, kT, labelEnd_[reached]);
            }
            j += step;
        }
    }

    // Swaps matched and unmatched edges on the path inside blossom b from vertex v to its
    // base, and makes v the base.
    void AugmentBlossom(int b, int v) {
        int t = v;
        while (parent_[t] != b) {
            t = parent_[t];
        }
        if (t >= n_) {
            AugmentBlossom(t, v);
        }
        std::vector<int>& childs = children_[b];
        std::vector<int>& endps = endpoints_[b];
        const int i = IndexOf(childs, t);
        const CycleWalk walk = WalkToBase(i, static_cast<int>(childs.size()));
        const auto at = [&walk](int k) { return walk.At(k); };
        int j = walk.start;
        const int step = walk.step;
        const int trick = walk.trick;
        while (j != 0) {
            j += step;
            t = childs[at(j)];
            const int p = endps[at(j - trick)] ^ trick;
            if (t >= n_) {
                AugmentBlossom(t, endpoint_[p]);
            }
            j += step;
            t = childs[at(j)];
            if (t >= n_) {
                AugmentBlossom(t, endpoint_[p ^ 1]);
            }
            mate_[endpoint_[p]] = p ^ 1;
            mate_[endpoint_[p ^ 1]] = p;
        }
        std::rotate(childs.begin(), childs.begin() + i, childs.end());
        std::rotate(endps.begin(), endps.begin() + i, endps.end());
        base_[b] = base_[childs[0]];
    }

    void AugmentMatching(int k) {
        assert(Slack(k) == Cost{});  // invariant 2: the edge joins two S-blossoms on tight edges
        const std::array<std::pair<int, int>, 2> ends{
            {{endpoint_[2 * k], 2 * k + 1}, {endpoint_[2 * k + 1], 2 * k}}};
        for (auto [s, p] : ends) {
            for (;;) {
                const int bs = inBlossom_[s];
                if (bs >= n_) {
                    AugmentBlossom(bs, s);
                }
                mate_[s] = p;
                if (labelEnd_[bs] == -1) {
                    break;
                }
                const int t = endpoint_[labelEnd_[bs]];
                const int bt = inBlossom_[t];
                s = endpoint_[labelEnd_[bt]];
                const int j = endpoint_[labelEnd_[bt] ^ 1];
                if (bt >= n_) {
                    AugmentBlossom(bt, j);
                }
                mate_[j] = labelEnd_[bt];
                p = labelEnd_[bt] ^ 1;
            }
        }
    }

    // Grows the search forest from every unmatched vertex; true when it augmented.
    bool Stage() {
        std::fill(label_.begin(), label_.end(), kFree);
        std::fill(bestEdge_.begin(), bestEdge_.end(), -1);
        for (int b = n_; b < 2 * n_; ++b) {
            bestEdges_[b].clear();
            hasBestEdges_[b] = 0;
        }
        std::fill(allowed_.begin(), allowed_.end(), 0);
        queue_.clear();
        assert(UnmatchedShareOneDual());
        bool anyFree = false;
        for (int v = 0; v < n_; ++v) {
            if (mate_[v] == -1 && label_[inBlossom_[v]] == kFree) {
                AssignLabel(v, kS, -1);
                anyFree = true;
            }
        }
        if (!anyFree) {
            return false;
        }
        for (;;) {
            if (Scan()) {
                return true;
            }
            if (!ChangeDuals()) {
                return false;
            }
        }
    }

    // Invariant 4, for assertions.
    [[nodiscard]] bool UnmatchedShareOneDual() const {
        const Cost* first = nullptr;
        for (int v = 0; v < n_; ++v) {
            if (mate_[v] == -1) {
                if (first != nullptr && *first != dual_[v]) {
                    return false;
                }
                first = &dual_[v];
            }
        }
        return true;
    }

    // Follows tight edges from the S-vertices in the queue; true when it augmented.
    bool Scan() {
        while (!queue_.empty()) {
            const int v = queue_.back();
            queue_.pop_back();
            for (int i = neighbourStart_[v]; i < neighbourStart_[v + 1]; ++i) {
                const int p = neighbours_[i];
                const int k = p / 2;
                const int w = endpoint_[p];
                if (inBlossom_[v] == inBlossom_[w]) {
                    continue;
                }
                Cost slack;
                if (allowed_[k] == 0) {
                    slack = Slack(k);
                    assert(slack >= Cost{});  // invariant 1
                    if (slack <= Cost{}) {
                        allowed_[k] = 1;
                    }
                }
                if (allowed_[k] != 0) {
                    if (label_[inBlossom_[w]] == kFree) {
                        AssignLabel(w, kT, p ^ 1);
                    } else if (label_[inBlossom_[w]] == kS) {
                        const int base = ScanBlossom(v, w);
                        if (base >= 0) {
                            AddBlossom(base, k);
                        } else {
                            AugmentMatching(k);
                            return true;
                        }
                    } else if (label_[w] == kFree) {
                        label_[w] = kT;
                        labelEnd_[w] = p ^ 1;
                    }
                } else if (label_[inBlossom_[w]] == kS) {
                    const int b = inBlossom_[v];
                    if (bestEdge_[b] == -1 || slack < Slack(bestEdge_[b])) {
                        bestEdge_[b] = k;
                    }
                } else if (label_[w] == kFree) {
                    if (bestEdge_[w] == -1 || slack < Slack(bestEdge_[w])) {
                        bestEdge_[w] = k;
                    }
                }
            }
        }
        return false;
    }

    // Moves the duals by the largest step that keeps them feasible, which makes an edge
    // tight or a T-blossom's dual zero; false when no step can lead to more pairs.
    bool ChangeDuals() {
        enum class Kind { kNone, kToFree, kBetweenS, kExpand };
        Kind kind = Kind::kNone;
        Cost delta;
        int deltaEdge = -1;
        int deltaBlossom = -1;
        for (int v = 0; v < n_; ++v) {
            if (label_[inBlossom_[v]] == kFree && bestEdge_[v] != -1) {
                const Cost d = Slack(bestEdge_[v]);
                if (kind == Kind::kNone || d < delta) {
                    delta = d;
                    kind = Kind::kToFree;
                    deltaEdge = bestEdge_[v];
                }
            }
        }
        for (int b = 0; b < 2 * n_; ++b) {
            if (parent_[b] == -1 && label_[b] == kS && bestEdge_[b] != -1) {
                const Cost d = Half(Slack(bestEdge_[b]));
                if (kind == Kind::kNone || d < delta) {
                    delta = d;
                    kind = Kind::kBetweenS;
                    deltaEdge = bestEdge_[b];
                }
            }
        }
        for (int b = n_; b < 2 * n_; ++b) {
            if (base_[b] >= 0 && parent_[b] == -1 && label_[b] == kT &&
                (kind == Kind::kNone || dual_[b] < delta)) {
                delta = dual_[b];
                kind = Kind::kExpand;
                deltaBlossom = b;
            }
        }
        if (kind == Kind::kNone) {
            return false;  // the matching has the most pairs the graph allows
        }
        assert(delta >= Cost{});  // invariants 1 and 3: the step keeps every slack and dual
        for (int v = 0; v < n_; ++v) {
            if (label_[inBlossom_[v]] == kS) {
                dual_[v] = dual_[v] - delta;
            } else if (label_[inBlossom_[v]] == kT) {
                dual_[v] = dual_[v] + delta;
            }
        }
        for (int b = n_; b < 2 * n_; ++b) {
            if (base_[b] >= 0 && parent_[b] == -1) {
                if (label_[b] == kS) {
                    dual_[b] = dual_[b] + delta;
                } else if (label_[b] == kT) {
                    dual_[b] = dual_[b] - delta;
                    assert(dual_[b] >= Cost{});  // invariant 3
                }
            }
        }
        if (kind == Kind::kToFree) {
            allowed_[deltaEdge] = 1;
            int i = endpoint_[2 * deltaEdge];
            if (label_[inBlossom_[i]] == kFree) {
                i = endpoint_[2 * deltaEdge + 1];
            }
            queue_.push_back(i);
        } else if (kind == Kind::kBetweenS) {
            allowed_[deltaEdge] = 1;
            queue_.push_back(endpoint_[2 * deltaEdge]);
        } else {
            Expand(deltaBlossom, false);
        }
        return true;
    }

    int n_;
    int m_;
    std::vector<int> endpoint_;
    std::vector<Cost> weight_;
    std::vector<int> neighbourStart_;
    std::vector<int> neighbours_;
    std::vector<int> mate_;  // the endpoint at the partner's end, or -1
    std::vector<int> label_;
    std::vector<int> labelEnd_;
    std::vector<int> inBlossom_;
    std::vector<int> parent_;
    std::vector<std::vector<int>> children_;
    std::vector<int> base_;
    std::vector<std::vector<int>> endpoints_;
    std::vector<int> bestEdge_;
    std::vector<std::vector<int>> bestEdges_;
    std::vector<std::uint8_t> hasBestEdges_;
    std::vector<Cost> dual_;
    std::vector<std::uint8_t> allowed_;
    std::vector<int> bestEdgeTo_;
    std::vector<int> unused_;
    std::vector<int> queue_;
    std::vector<int> leaves_;
    mutable std::vector<int> leafStack_;
};

}  // namespace

namespace {

// One solve for both entry points, so that the page's module holds the matcher once.
MatchingFace Solved(std::size_t vertexCount, std::span<const CostedEdge> edges, bool face) {
    MatchingFace solved;
    if (vertexCount == 0) {
        solved.crossings.assign(face ? edges.size() : 0, kOffFace);
        return solved;
    }
    Blossoms blossoms(vertexCount, edges);
    solved.mates = blossoms.Solve();
    if (face) {
        solved.crossings = blossoms.Crossings();
    }
    return solved;
}

}  // namespace

std::vector<std::uint32_t> CheapestLargestMatching(std::size_t vertexCount,
                                                   std::span<const CostedEdge> edges) {
    return Solved(vertexCount, edges, false).mates;
}

MatchingFace CheapestLargestMatchingFace(std::size_t vertexCount,
                                         std::span<const CostedEdge> edges) {
    return Solved(vertexCount, edges, true);
}

}  // namespace vandrel::pairing
