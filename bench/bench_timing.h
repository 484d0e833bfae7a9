#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// Timing of a later round in process, shared by the rounds benchmarks: the load average
// beside every figure, since the figures depend on what else the machine runs.
namespace vandrel::bench {

// The load average over 1 and 5 minutes, as /proc/loadavg tells it.
inline std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one;
    std::string five;
    in >> one >> five;
    return one + " " + five;
}

// Times `round(seed)` for seeds 1 to `runs` (it returns whether a round was found) and
// prints "`label`: median ..., fastest ..." with the load average.
template <class RoundOf>
int TimeRuns(const std::string& label, int runs, const RoundOf& round) {
    std::vector<double> ms;
    bool found = true;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        found = round(static_cast<std::uint32_t>(run + 1)) && found;
        const auto stop = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %8.2f ms, fastest %8.2f ms (%d runs%s)  load %s\n", label.c_str(),
                ms[ms.size() / 2], ms.front(), runs, found ? "" : ", NOT FOUND",
                LoadAverage().c_str());
    return 0;
}

// "  1000 players, round  2".
inline std::string RoundLabel(std::size_t players, std::size_t round) {
    char label[64];
    std::snprintf(label, sizeof label, "%6zu players, round %2zu", players, round);
    return label;
}

}  // namespace vandrel::bench
