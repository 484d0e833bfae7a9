// Plays tourneys with NextRound, or runs the matcher alone, for rounds_oracle.py, which
// checks every answer against its own working of the rules.
//
//   vandrel_rounds_driver play KINDS SEED ROUNDS
//       KINDS is one letter a player, h for a host and n for a player who cannot host;
//       the players are p0, p1, ... Plays ROUNDS rounds from no history, each after all
//       the rounds before it; when no round keeps the rules, prints the refusal and plays
//       the round allowRepeats gives. One JSON object a line.
//   vandrel_rounds_driver match SEED < GRAPHS
//       Each input line is "n u1 v1 u2 v2 ...", a graph and its edges; prints the pairs
//       of a maximum matching, "u v u v ...", one line a graph.
#include <cstdint>
#include <iostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "matching.h"
#include "past.h"
#include "round_json.h"

namespace vandrel::tourney {
namespace {

using testing::RoundJson;

// Adds `round` to `history` as the reader would read it back.
void AddPlayed(const Round& round, const std::vector<std::string>& names, History& history) {
    EarlierRound& earlier = history.rounds.emplace_back();
    for (const RoundPair& pair : round.pairs) {
        const Reading reading{history.names.Add(names[pair.host]),
                              history.names.Add(names[pair.guest]), pair.needsHost};
        earlier.AddRecord(std::span(&reading, 1));
    }
    if (round.freeRound) {
        const Reading reading{history.names.Add(names[*round.freeRound]), kNoName, false};
        earlier.AddRecord(std::span(&reading, 1));
    }
}

int Play(const std::string& kinds, std::uint32_t seed, int rounds) {
    std::vector<std::string> names;
    std::vector<RosterPlayer> roster;
    names.reserve(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        std::string name = "p";
        name += std::to_string(i);  // not "p" + ...: GCC 12 warns wrongly about that
        names.push_back(std::move(name));
    }
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        roster.push_back({names[i], kinds[i] == 'h'});
    }
    History history;
    for (int r = 0; r < rounds; ++r) {
        NextRoundResult result = NextRound(roster, history, seed + r, false);
        const bool refused = !result.found;
        if (refused) {
            std::cout << RoundJson(result, false) << "\n";
            result = NextRound(roster, history, seed + r, true);
        }
        std::cout << RoundJson(result, refused) << "\n";
        AddPlayed(result.round, names, history);
    }
    return 0;
}

int Match(std::uint32_t seed) {
    using pairing::GroupGraph;
    using pairing::kNoVertex;
    using pairing::Mates;
    using pairing::Vertex;
    pairing::SeededRandom random(seed);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::size_t n = 0;
        in >> n;
        std::vector<std::vector<bool>> edge(n, std::vector<bool>(n, false));
        Vertex u = 0;
        Vertex v = 0;
        while (in >> u >> v) {
            edge[u][v] = edge[v][u] = true;
        }
        // The graph as the matcher sees graphs: everyone meets everyone, but for the
        // pairs excluded, here every pair that is not an edge.
        GroupGraph graph(std::vector<std::uint8_t>(n, 0));
        graph.AllowGroups(0, 0);
        for (Vertex a = 0; a < n; ++a) {
            for (Vertex b = a + 1; b < n; ++b) {
                if (!edge[a][b]) {
                    graph.Exclude(a, b);
                }
            }
        }
        graph.Seal();
        const Mates mates = pairing::MaximumMatching(graph, random);
        const char* gap = "";
        for (Vertex a = 0; a < n; ++a) {
            if (mates[a] != kNoVertex && a < mates[a]) {
                std::cout << gap << a << " " << mates[a];
                gap = " ";
            }
        }
        std::cout << "\n";
    }
    return 0;
}

}  // namespace
}  // namespace vandrel::tourney

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "play") {
        return vandrel::tourney::Play(args[1], static_cast<std::uint32_t>(std::stoul(args[2])),
                                      std::stoi(args[3]));
    }
    if (args.size() == 2 && args[0] == "match") {
        return vandrel::tourney::Match(static_cast<std::uint32_t>(std::stoul(args[1])));
    }
    std::cerr << "usage: vandrel_rounds_driver play KINDS SEED ROUNDS | match SEED\n";
    return 2;
}
