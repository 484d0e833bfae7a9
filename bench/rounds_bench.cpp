// Times NextRound on large rosters, and writes the graph of a round for networkx to match
// (bench/rounds_networkx.py). Not a test: the figures depend on the machine and its load,
// which is printed beside them.
//
//   vandrel_rounds_bench time PLAYERS ROUND [RUNS]
//       Plays ROUND - 1 rounds with NextRound (every third player cannot host), then times
//       round ROUND RUNS times (seeds 1, 2, ...): prints the median and fastest.
//   vandrel_rounds_bench graph PLAYERS ROUND
//       The same rounds, then prints the graph round ROUND is matched on: "n" and a line
//       "u v" per pair the rules allow; an odd count adds vertex n, the free round,
//       joined to the players due to sit out.
#include <algorithm>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench_timing.h"
#include "past.h"

namespace vandrel::tourney {
namespace {

class Tourney {
public:
    explicit Tourney(std::size_t players) {
        for (std::size_t i = 0; i < players; ++i) {
            std::string name = "player";
            name += std::to_string(i);  // not "player" + ...: GCC 12 warns wrongly about that
            names_.push_back(std::move(name));
        }
        for (std::size_t i = 0; i < players; ++i) {
            roster_.push_back({names_[i], i % 3 != 2});
        }
    }

    void PlayRounds(std::size_t rounds) {
        for (std::size_t r = 0; r < rounds; ++r) {
            const NextRoundResult result =
                NextRound(roster_, history_, static_cast<std::uint32_t>(1000 + r), true);
            EarlierRound& earlier = history_.rounds.emplace_back();
            NameStore& names = history_.names;
            for (const RoundPair& pair : result.round.pairs) {
                const Reading reading{names.Add(names_[pair.host]), names.Add(names_[pair.guest]),
                                      pair.needsHost};
                earlier.AddRecord(std::span(&reading, 1));
            }
            if (result.round.freeRound) {
                const Reading reading{names.Add(names_[*result.round.freeRound]), kNoName, false};
                earlier.AddRecord(std::span(&reading, 1));
            }
        }
    }

    [[nodiscard]] const std::vector<RosterPlayer>& Roster() const { return roster_; }
    [[nodiscard]] const History& PastRounds() const { return history_; }

    // The allowed pairs, worked out here from the names (not through NextRound's own
    // graph), for networkx.
    void WriteGraph(std::ostream& out) const {
        const std::size_t n = roster_.size();
        std::vector<std::vector<char>> met(n, std::vector<char>(n, 0));
        std::vector<unsigned> free(n, 0);
        for (const EarlierRound& round : history_.rounds) {
            for (const Reading& reading : round.readings) {
                const std::size_t host = Position(history_.names[reading.host]);
                if (reading.guest == kNoName) {
                    ++free[host];
                } else {
                    const std::size_t guest = Position(history_.names[reading.guest]);
                    met[host][guest] = met[guest][host] = 1;
                }
            }
        }
        std::size_t hosts = 0;
        for (const RosterPlayer& player : roster_) {
            hosts += player.canHost ? 1 : 0;
        }
        const bool hostsMeetHosts = hosts > n / 2;
        out << n << "\n";
        for (std::size_t u = 0; u < n; ++u) {
            for (std::size_t v = u + 1; v < n; ++v) {
                const bool bothHost = roster_[u].canHost && roster_[v].canHost;
                const bool neither = !roster_[u].canHost && !roster_[v].canHost;
                if (met[u][v] == 0 && !(bothHost && !hostsMeetHosts) &&
                    !(neither && hostsMeetHosts)) {
                    out << u << " " << v << "\n";
                }
            }
        }
        if (n % 2 == 1) {
            unsigned fewest = ~0u;
            for (std::size_t v = 0; v < n; ++v) {
                if (hostsMeetHosts || !roster_[v].canHost) {
                    fewest = std::min(fewest, free[v]);
                }
            }
            for (std::size_t v = 0; v < n; ++v) {
                if ((hostsMeetHosts || !roster_[v].canHost) && free[v] == fewest) {
                    out << v << " " << n << "\n";
                }
            }
        }
    }

private:
    [[nodiscard]] static std::size_t Position(std::string_view name) {
        return std::stoul(std::string(name.substr(6)));
    }

    std::vector<std::string> names_;
    std::vector<RosterPlayer> roster_;
    History history_;
};

int Time(std::size_t players, std::size_t round, int runs) {
    Tourney tourney(players);
    tourney.PlayRounds(round - 1);
    return bench::TimeRuns(bench::RoundLabel(players, round), runs, [&](std::uint32_t seed) {
        return NextRound(tourney.Roster(), tourney.PastRounds(), seed, false).found;
    });
}

}  // namespace
}  // namespace vandrel::tourney

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if ((args.size() == 3 || args.size() == 4) && args[0] == "time") {
        return vandrel::tourney::Time(std::stoul(args[1]), std::stoul(args[2]),
                                      args.size() == 4 ? std::stoi(args[3]) : 9);
    }
    if (args.size() == 3 && args[0] == "graph") {
        vandrel::tourney::Tourney tourney(std::stoul(args[1]));
        tourney.PlayRounds(std::stoul(args[2]) - 1);
        tourney.WriteGraph(std::cout);
        return 0;
    }
    std::cerr << "usage: vandrel_rounds_bench time PLAYERS ROUND [RUNS] | graph PLAYERS ROUND\n";
    return 2;
}
