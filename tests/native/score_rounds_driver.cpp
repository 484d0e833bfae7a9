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

#include "random.h"
#include "rounds.h"

namespace vandrel::pairing {
namespace {

template <class T>
std::string JsonList(const std::vector<T>& values) {
    std::ostringstream out;
    out << "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << (i == 0 ? "" : ",") << values[i];
    }
    out << "]";
    return out.str();
}

std::string RoundJson(const NextRoundResult& result, bool allowRepeats) {
    std::ostringstream out;
    out << "{\"allow_repeats\":" << (allowRepeats ? "true" : "false")
        << ",\"found\":" << (result.found ? "true" : "false") << ",\"pairs\":[";
    const Round& round = result.round;
    for (std::size_t i = 0; i < round.pairs.size(); ++i) {
        const RoundPair& pair = round.pairs[i];
        out << (i == 0 ? "" : ",") << "[" << pair.host << "," << pair.guest << ","
            << (pair.needsHost ? "true" : "false") << "]";
    }
    out << "],\"free\":";
    if (round.freeRound) {
        out << *round.freeRound;
    } else {
        out << "null";
    }
    out << ",\"repeated_pairs\":" << round.repeatedPairs
        << ",\"repeated_free_rounds\":" << round.repeatedFreeRounds << ",\"extra_need_host\":";
    if (result.extraNeedHost) {
        out << *result.extraNeedHost;
    } else {
        out << "null";
    }
    out << "}";
    return out.str();
}

class Tourney {
public:
    explicit Tourney(const std::string& kinds, std::uint32_t seed)
        : results_(seed), points_(kinds.size(), 0) {
        for (const char kind : kinds) {
            canHost_.push_back(kind == 'h');
        }
        past_.standings.resize(kinds.size());
        past_.met.resize(kinds.size());
    }

    [[nodiscard]] Scores CurrentScores() const {
        Scores scores;
        scores.points = points_;
        for (const std::int64_t mine : points_) {
            scores.places.push_back(static_cast<std::uint32_t>(
                std::count_if(points_.begin(), points_.end(),
                              [&](std::int64_t theirs) { return theirs > mine; })));
        }
        return scores;
    }

    // The first round: the roster's order, pairs with a host first, as the engine would.
    [[nodiscard]] Round FirstRound() const {
        std::vector<std::size_t> order;
        for (std::size_t v = 0; v < canHost_.size(); ++v) {
            if (canHost_[v]) {
                order.push_back(v);
            }
        }
        const std::size_t hosts = order.size();
        for (std::size_t v = 0; v < canHost_.size(); ++v) {
            if (!canHost_[v]) {
                order.push_back(v);
            }
        }
        Round round;
        const std::size_t n = order.size();
        for (std::size_t k = 0; k < n / 2; ++k) {
            round.pairs.push_back({order[k], order[n - 1 - k], k >= hosts, false});
        }
        if (n % 2 == 1) {
            round.freeRound = order[n / 2];
        }
        return round;
    }

    void Play(const Round& round) {
        for (const RoundPair& pair : round.pairs) {
            Meet(pair.host, pair.guest);
            if (!pair.needsHost) {
                ++past_.standings[pair.host].hosted;
                ++past_.standings[pair.guest].guested;
            }
            const std::uint64_t result = results_.Below(3);
            points_[pair.host] += result == 0 ? 2 : result == 2 ? 1 : 0;
            points_[pair.guest] += result == 1 ? 2 : result == 2 ? 1 : 0;
        }
        if (round.freeRound) {
            ++past_.standings[*round.freeRound].freeRounds;
            points_[*round.freeRound] += 2;
        }
    }

    [[nodiscard]] const std::vector<bool>& CanHost() const { return canHost_; }
    [[nodiscard]] const Past& PastRounds() const { return past_; }

    [[nodiscard]] std::string StateJson(const Scores& scores) const {
        std::vector<std::int64_t> balances;
        std::vector<std::uint32_t> freeRounds;
        std::vector<std::string> met;
        for (std::size_t v = 0; v < canHost_.size(); ++v) {
            balances.push_back(past_.standings[v].hosted - past_.standings[v].guested);
            freeRounds.push_back(past_.standings[v].freeRounds);
            met.push_back(JsonList(past_.met[v]));
        }
        return "{\"points\":" + JsonList(scores.points) + ",\"places\":" + JsonList(scores.places) +
               ",\"balances\":" + JsonList(balances) + ",\"free_rounds\":" + JsonList(freeRounds) +
               ",\"met\":" + JsonList(met) + "}";
    }

private:
    void Meet(std::size_t a, std::size_t b) {
        for (const auto& [u, v] : {std::pair(a, b), std::pair(b, a)}) {
            auto& list = past_.met[u];
            const auto at = std::lower_bound(list.begin(), list.end(), v);
            if (at == list.end() || *at != v) {
                list.insert(at, static_cast<Vertex>(v));
            }
        }
    }

    SeededRandom results_;
    std::vector<bool> canHost_;
    Past past_;
    std::vector<std::int64_t> points_;
};

int Play(const std::string& kinds, std::uint32_t seed, int rounds) {
    Tourney tourney(kinds, seed);
    tourney.Play(tourney.FirstRound());
    for (int r = 1; r < rounds; ++r) {
        RoundRules rules;
        rules.byScore = tourney.CurrentScores();
        std::cout << tourney.StateJson(*rules.byScore) << "\n";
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
