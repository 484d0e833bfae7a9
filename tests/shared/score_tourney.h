#pragma once

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "random.h"
#include "round_json.h"
#include "rounds.h"

// A tourney played by score at the matching layer, for the score oracle's driver and the
// benchmarks: a first round in roster order, then results drawn from a seed (the host wins,
// the guest wins, a draw: 2, 0 and 1 half-points; a free round 2), places by points alone.
namespace vandrel::pairing {

using testing::RoundJson;

class ScoreTourney {
public:
    // One letter a player: h for a host, n for a player who cannot host.
    ScoreTourney(const std::string& kinds, std::uint64_t seed)
        : results_(seed), points_(kinds.size(), 0) {
        for (const char kind : kinds) {
            canHost_.push_back(kind == 'h');
        }
        past_.players.resize(kinds.size());
        past_.met.resize(kinds.size());
    }

    [[nodiscard]] Scores CurrentScores() const {
        Scores scores;
        scores.points = points_;
        std::vector<std::int64_t> sorted = points_;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        for (const std::int64_t mine : points_) {
            scores.places.push_back(static_cast<std::uint32_t>(
                std::lower_bound(sorted.begin(), sorted.end(), mine, std::greater<>()) -
                sorted.begin()));
        }
        return scores;
    }

    // The first round: the roster's order, pairs with a host first, as the engine lays out.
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
                ++past_.players[pair.host].hosted;
                ++past_.players[pair.guest].guested;
            }
            const std::uint64_t result = results_.Below(3);
            points_[pair.host] += result == 0 ? 2 : result == 2 ? 1 : 0;
            points_[pair.guest] += result == 1 ? 2 : result == 2 ? 1 : 0;
        }
        if (round.freeRound) {
            ++past_.players[*round.freeRound].freeRounds;
            points_[*round.freeRound] += 2;
        }
    }

    [[nodiscard]] const std::vector<bool>& CanHost() const { return canHost_; }
    [[nodiscard]] const Past& PastRounds() const { return past_; }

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

template <class T>
inline std::string JsonList(const std::vector<T>& values) {
    std::ostringstream out;
    out << "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << (i == 0 ? "" : ",") << values[i];
    }
    out << "]";
    return out.str();
}

// What a round by score is made from, as one JSON object: points, places, hosting balances,
// free rounds and who met whom.
inline std::string StateJson(const ScoreTourney& tourney, const Scores& scores) {
    std::vector<std::int64_t> balances;
    std::vector<std::uint32_t> freeRounds;
    std::vector<std::string> met;
    const Past& past = tourney.PastRounds();
    for (std::size_t v = 0; v < tourney.CanHost().size(); ++v) {
        balances.push_back(past.players[v].hosted - past.players[v].guested);
        freeRounds.push_back(past.players[v].freeRounds);
        met.push_back(JsonList(past.met[v]));
    }
    return "{\"points\":" + JsonList(scores.points) + ",\"places\":" + JsonList(scores.places) +
           ",\"balances\":" + JsonList(balances) + ",\"free_rounds\":" + JsonList(freeRounds) +
           ",\"met\":" + JsonList(met) + "}";
}

}  // namespace vandrel::pairing
