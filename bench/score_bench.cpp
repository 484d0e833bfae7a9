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
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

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

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one;
    std::string five;
    in >> one >> five;
    return one + " " + five;
}

double TimedRound(const ScoreTourney& tourney, std::uint32_t seed, NextRoundResult& result) {
    RoundRules rules;
    rules.byScore = tourney.CurrentScores();
    const auto start = std::chrono::steady_clock::now();
    result = NextRound(tourney.CanHost(), tourney.PastRounds(), seed, rules);
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

int Time(std::size_t players, std::size_t round, int runs) {
    const ScoreTourney tourney = Played(players, round);
    std::vector<double> ms;
    bool found = true;
    for (int run = 0; run < runs; ++run) {
        NextRoundResult result;
        ms.push_back(TimedRound(tourney, static_cast<std::uint32_t>(run + 1), result));
        found = found && result.found;
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "%6zu players, round %2zu by score: median %8.2f ms, fastest %8.2f ms (%d runs%s)"
        "  load %s\n",
        players, round, ms[ms.size() / 2], ms.front(), runs, found ? "" : ", NOT FOUND",
        LoadAverage().c_str());
    return 0;
}

int PrintRound(std::size_t players, std::size_t round, std::uint32_t seed) {
    const ScoreTourney tourney = Played(players, round);
    NextRoundResult result;
    const double ms = TimedRound(tourney, seed, result);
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
