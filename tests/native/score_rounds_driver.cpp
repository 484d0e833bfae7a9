// Plays tourneys paired by score with pairing::NextRound, for score_rounds_oracle.py, which
// checks every round against its own working of the rules and of the order by score.
//
//   vandrel_score_rounds_driver KINDS SEED ROUNDS
//       KINDS is one letter a player, h for a host and n for a player who cannot host.
//       Plays ROUNDS rounds by score from a first round paired in roster order; every game
//       gets a result drawn from SEED (host wins, guest wins, draw), worth 2, 0 and 1
//       half-points, a free round 2. Places follow points alone. Before each round it prints
//       what the round is made from, then the round; when no round keeps the rules it prints
//       the refusal and plays the round that allows repeats. One JSON object a line.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "rounds.h"
#include "score_tourney.h"

namespace vandrel::pairing {
namespace {

int Play(const std::string& kinds, std::uint32_t seed, int rounds) {
    ScoreTourney tourney(kinds, seed);
    tourney.Play(tourney.FirstRound());
    for (int r = 1; r < rounds; ++r) {
        RoundRules rules;
        rules.byScore = tourney.CurrentScores();
        std::cout << StateJson(tourney, *rules.byScore) << "\n";
        NextRoundResult result =
            NextRound(tourney.CanHost(), tourney.PastRounds(), seed + r, rules);
        const bool refused = !result.found;
        if (refused) {
            std::cout << RoundJson(result, false) << "\n";
            rules.allowRepeats = true;
            result = NextRound(tourney.CanHost(), tourney.PastRounds(), seed + r, rules);
        }
        std::cout << RoundJson(result, refused) << "\n";
        tourney.Play(result.round);
    }
    return 0;
}

}  // namespace
}  // namespace vandrel::pairing

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3) {
        return vandrel::pairing::Play(args[0], static_cast<std::uint32_t>(std::stoul(args[1])),
                                      std::stoi(args[2]));
    }
    std::cerr << "usage: vandrel_score_rounds_driver KINDS SEED ROUNDS\n";
    return 2;
}
