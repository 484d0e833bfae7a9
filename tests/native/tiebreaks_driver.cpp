// The standings of rounds in files, for tiebreaks_oracle.py, which works every tie-break
// and the order out on its own.
//
//   vandrel_tiebreaks_driver TIEBREAKS POINTS FILE...
//       TIEBREAKS as --tiebreaks takes it, POINTS as --points ("1,0.5,0,1"), each FILE a
//       round (csv or json). Prints the standings as csv; exit 2 with the reason on
//       standard error when an argument or a file is refused.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "formats.h"
#include "history.h"
#include "standings.h"

namespace vandrel::tourney {
namespace {

int Run(const std::vector<std::string>& args) {
    const ParsedTiebreaks tiebreaks = ParseTiebreaks(args[0]);
    const std::optional<PointScheme> points = ParsePointScheme(args[1]);
    if (!tiebreaks.choice || !points) {
        std::cerr << (tiebreaks.choice ? "bad points" : tiebreaks.error) << "\n";
        return 2;
    }
    History history;
    for (std::size_t k = 2; k < args.size(); ++k) {
        std::ifstream file(args[k], std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        if (const std::string error = ReadRounds(text.str(), history, args[k]); !error.empty()) {
            std::cerr << error << "\n";
            return 2;
        }
    }
    const Standings standings =
        ComputeStandings(history, std::nullopt, *points, tiebreaks.choice->order);
    StringSink out;
    WriteStandings(Format::kCsv, standings, "\n", out);
    std::cout << out.text;
    return 0;
}

}  // namespace
}  // namespace vandrel::tourney

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        std::cerr << "usage: vandrel_tiebreaks_driver TIEBREAKS POINTS FILE...\n";
        return 2;
    }
    return vandrel::tourney::Run(args);
}
