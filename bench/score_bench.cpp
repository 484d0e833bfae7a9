// Times rounds paired by score at the matching layer, and writes a round with what it was
// made from for bench/score_networkx.py, which weighs it against networkx's exact weighted
// matching. Not a test: the figures depend on the machine and its load, printed beside them.
//
//   vandrel_score_bench time PLAYERS ROUND [RUNS]
//       Plays ROUND - 1 rounds (every third player cannot host; random results), then times
//       round ROUND by score RUNS times (seeds 1, 2, ...): prints the median and fastest.
//   vandrel_score_bench round PLAYERS ROUND SEED
//       The same rounds, then prints the kinds of the players, what round ROUND is made
//       from, and the round by score with its time: three lines.
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "rounds.h"
#include "score_tourney.h"

namespace vandrel::pairing {
namespace {

std::string Kinds(std::size_t players) {
    std::string kinds;
    for (std::size_t i = 0; i < players; ++i) {
        kinds += i % 3 == 2 ? 'n' : 'h';
    }
    return kinds;
}

ScoreTourney Played(std::size_t players, std::size_t round) {
    ScoreTourney tourney(Kinds(players), 7);
    tourney.Play(tourney.FirstRound());
    for (std::size_t r = 2; r < round; ++r) {
        RoundRules rules;
        rules.allowRepeats = true;
        rules.byScore = tourney.CurrentScores();
        tourney.Play(NextRound(tourney.CanHost(), tourney.PastRounds(),
                               static_cast<std::uint32_t>(1000 + r), rules)
                         .round);
    }
    return tourney;
}

int Time(std::size_t players, std::size_t round, int runs) {
    const ScoreTourney tourney = Played(players, round);
    RoundRules rules;
    rules.byScore = tourney.CurrentScores();
    return bench::TimeRuns(
        bench::RoundLabel(players, round) + " by score", runs, [&](std::uint32_t seed) {
            return NextRound(tourney.CanHost(), tourney.PastRounds(), seed, rules).found;
        });
}

int PrintRound(std::size_t players, std::size_t round, std::uint32_t seed) {
    const ScoreTourney tourney = Played(players, round);
    RoundRules rules;
    rules.byScore = tourney.CurrentScores();
    const auto start = std::chrono::steady_clock::now();
    const NextRoundResult result = NextRound(tourney.CanHost(), tourney.PastRounds(), seed, rules);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::cout << Kinds(players) << "\n"
              << StateJson(tourney, tourney.CurrentScores()) << "\n"
              << RoundJson(result, false).substr(0, RoundJson(result, false).size() - 1)
              << ",\"ms\":" << ms << "}\n";
    return 0;
}

}  // namespace
}  // namespace vandrel::pairing

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if ((args.size() == 3 || args.size() == 4) && args[0] == "time") {
        return vandrel::pairing::Time(std::stoul(args[1]), std::stoul(args[2]),
                                      args.size() == 4 ? std::stoi(args[3]) : 9);
    }
    if (args.size() == 4 && args[0] == "round") {
        return vandrel::pairing::PrintRound(std::stoul(args[1]), std::stoul(args[2]),
                                            static_cast<std::uint32_t>(std::stoul(args[3])));
    }
    std::cerr
        << "usage: vandrel_score_bench time PLAYERS ROUND [RUNS] | round PLAYERS ROUND SEED\n";
    return 2;
}
