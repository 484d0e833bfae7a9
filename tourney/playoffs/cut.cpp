/*
 * Takes the first `size` rows that have not withdrawn as the entrants; nothing here sorts, so the
 * order of the rows alone gives the seeds.
 */
#include "cut.h"

#include <string_view>
#include <unordered_map>

#include "messages.h"

namespace vandrel::tourney::playoffs {

Cut CutField(const Standings& standings, std::span<const RosterPlayer> roster, std::size_t size) {
    Cut cut;
    if (size < 2) {
        cut.refusal = std::string(messages::kCutTooSmall);
        return cut;
    }
    std::vector<const Standing*> active;
    for (const Standing& row : standings.rows) {
        if (!row.withdrawn) {
            active.push_back(&row);
        }
    }
    if (size > active.size()) {
        cut.refusal = messages::CutTooLarge(size, active.size());
        return cut;
    }
    std::unordered_map<std::string_view, bool> canHost;
    for (const RosterPlayer& player : roster) {
        canHost.emplace(player.name, player.canHost);
    }
    for (std::size_t s = 0; s < size; ++s) {
        const auto found = canHost.find(active[s]->name);
        cut.entrants.push_back({active[s]->name, found == canHost.end() || found->second, false});
    }
    // With a cut of 4 and active ranks 1 2 3 3 3 6, seed 4 and the next player share rank 3, so
    // the notice names all three, seed 3 included. The size check keeps active[size] in range when
    // everyone is cut in.
    if (size < active.size() && active[size - 1]->rank == active[size]->rank) {
        const std::size_t rank = active[size]->rank;
        std::vector<std::string> tied;
        for (const Standing* row : active) {
            if (row->rank == rank) {
                tied.push_back(row->name);
            }
        }
        cut.notice = messages::CutTie(size, rank, tied);
    }
    return cut;
}

}  // namespace vandrel::tourney::playoffs
