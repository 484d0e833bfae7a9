#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "matching.h"

// Edmonds' augmenting paths written plainly: each scan goes through every neighbour in the
// graph's order. The matcher skips the neighbours a visit cannot act on; its matchings must
// be this one's, vertex for vertex, since the rounds of every front end rest on them.
namespace vandrel::testing {

using pairing::GroupGraph;
using pairing::kNoVertex;
using pairing::Mates;
using pairing::Vertex;

class ReferenceAugmenter {
public:
    ReferenceAugmenter(const GroupGraph& graph, Mates& mates)
        : graph_(graph),
          mates_(mates),
          parent_(graph.VertexCount(), kNoVertex),
          base_(graph.VertexCount()),
          even_(graph.VertexCount(), 0),
          settled_(graph.VertexCount(), 0) {}

    void GrowAll() {
        for (Vertex v = 0; v < graph_.VertexCount(); ++v) {
            if (mates_[v] == kNoVertex) {
                Augment(v);
            }
        }
    }

private:
    void Augment(Vertex root) {
        Vertex end = FindPath(root);
        if (end == kNoVertex) {
            for (Vertex v = 0; v < graph_.VertexCount(); ++v) {
                if (parent_[v] != kNoVertex || even_[v] != 0) {
                    settled_[v] = 1;
                }
            }
            return;
        }
        while (end != kNoVertex) {
            const Vertex previous = parent_[end];
            const Vertex next = mates_[previous];
            mates_[end] = previous;
            mates_[previous] = end;
            end = next;
        }
    }

    Vertex FindPath(Vertex root) {
        for (Vertex v = 0; v < graph_.VertexCount(); ++v) {
            parent_[v] = kNoVertex;
            even_[v] = 0;
            base_[v] = v;
        }
        std::vector<Vertex> queue = {root};
        even_[root] = 1;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const Vertex v = queue[head];
            Vertex found = kNoVertex;
            graph_.AnyNeighbour(v, [&](Vertex u) {
                if (settled_[u] != 0 || mates_[v] == u || Base(v) == Base(u)) {
                    return false;
                }
                if (u == root || (mates_[u] != kNoVertex && parent_[mates_[u]] != kNoVertex)) {
                    Shrink(v, u, queue);
                } else if (parent_[u] == kNoVertex) {
                    parent_[u] = v;
                    if (mates_[u] == kNoVertex) {
                        found = u;
                        return true;
                    }
                    even_[mates_[u]] = 1;
                    queue.push_back(mates_[u]);
                }
                return false;
            });
            if (found != kNoVertex) {
                return found;
            }
        }
        return kNoVertex;
    }

    Vertex Base(Vertex v) const {
        while (base_[v] != v) {
            v = base_[v];
        }
        return v;
    }

    void Shrink(Vertex v, Vertex u, std::vector<Vertex>& queue) {
        const Vertex common = CommonBase(v, u);
        std::vector<Vertex> cycle;
        MarkPath(v, common, u, cycle);
        MarkPath(u, common, v, cycle);
        for (const Vertex w : cycle) {
            base_[Base(w)] = common;
            if (even_[w] == 0) {
                even_[w] = 1;
                queue.push_back(w);
            }
        }
    }

    // The bases met going up from a to the root, then the first of them going up from b.
    Vertex UpFrom(Vertex v) const {
        return mates_[Base(v)] == kNoVertex ? kNoVertex : parent_[mates_[Base(v)]];
    }

    Vertex CommonBase(Vertex a, Vertex b) const {
        std::vector<Vertex> above;
        for (Vertex x = a; x != kNoVertex; x = UpFrom(x)) {
            above.push_back(Base(x));
        }
        for (Vertex x = b;; x = UpFrom(x)) {
            if (std::find(above.begin(), above.end(), Base(x)) != above.end()) {
                return Base(x);
            }
        }
    }

    // The even vertices from v up to the common base take the cycle's way as their parent.
    void MarkPath(Vertex v, Vertex common, Vertex child, std::vector<Vertex>& cycle) {
        for (; Base(v) != common; v = parent_[mates_[v]]) {
            cycle.insert(cycle.end(), {v, mates_[v]});
            parent_[v] = child;
            child = mates_[v];
        }
    }

    const GroupGraph& graph_;
    Mates& mates_;
    std::vector<Vertex> parent_;
    std::vector<Vertex> base_;
    std::vector<std::uint8_t> even_;
    std::vector<std::uint8_t> settled_;
};

}  // namespace vandrel::testing
