#include "by_score.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "random.h"
#include "weighted_matching.h"

namespace vandrel::pairing {
namespace {

// The parts of a cost, the dearest first.
enum Part : std::size_t {
    kRepeatedPair,
    kRepeatedFreeRound,
    kNeedHost,
    kScoreFirst,  // three parts for the differences in score
    kFreePlace = kScoreFirst + 3,
    kHosting,
};
static_assert(kHosting + 1 == Cost::kParts);
inline constexpr std::size_t kScoreParts = kFreePlace - kScoreFirst;

// How the differences in score weigh. The distinct differences, largest first, are levels;
// a pair of one level must cost more than every pair of all smaller levels together, so a
// level is worth (pairs + 1) times the next. As many levels share a part as stay below 2^40,
// which leaves the matcher's sums of duals far from overflowing. Past the last part, the
// smallest differences weigh alike: the round is then no longer sure to be the best.
class ScoreLevels {
public:
    ScoreLevels(std::vector<std::int64_t> differences, std::size_t pairs)
        : differences_(std::move(differences)) {
        std::sort(differences_.begin(), differences_.end(), std::greater<>());
        differences_.erase(std::unique(differences_.begin(), differences_.end()),
                           differences_.end());
        const auto base = static_cast<std::int64_t>(pairs) + 1;
        constexpr std::int64_t kMost = std::int64_t{1} << 40;
        std::size_t perPart = 1;
        for (std::int64_t reach = base; reach <= kMost / base; reach *= base) {
            ++perPart;
        }
        weights_.reserve(differences_.size());
        for (std::size_t level = 0; level < differences_.size(); ++level) {
            const std::size_t part = std::min(level / perPart, kScoreParts - 1);
            const std::size_t exponent =
                level / perPart < kScoreParts ? perPart - 1 - level % perPart : 0;
            std::int64_t weight = 1;
            for (std::size_t i = 0; i < exponent; ++i) {
                weight *= base;
            }
            weights_.push_back({kScoreFirst + part, weight});
        }
        exact_ = differences_.size() <= perPart * kScoreParts;
    }

    void AddTo(Cost& cost, std::int64_t difference) const {
        if (difference == 0) {
            return;
        }
        const auto found = std::lower_bound(differences_.begin(), differences_.end(), difference,
                                            std::greater<>());
        const auto& [part, weight] =
            weights_[static_cast<std::size_t>(found - differences_.begin())];
        cost.parts[part] += weight;
    }

    [[nodiscard]] bool Exact() const { return exact_; }

private:
    std::vector<std::int64_t> differences_;  // distinct, above zero, largest first
    std::vector<std::pair<std::size_t, std::int64_t>> weights_;
    bool exact_ = true;
};

std::int64_t Difference(const ScorePlayer& a, const ScorePlayer& b) {
    return a.score > b.score ? a.score - b.score : b.score - a.score;
}

class ScoreField {
public:
    ScoreField(std::span<const ScorePlayer> players,
               std::span<const std::vector<std::uint32_t>> met, const ScoreRules& rules)
        : players_(players), met_(met), rules_(rules) {
        std::size_t hosts = 0;
        for (const ScorePlayer& player : players) {
            hosts += player.canHost ? 1 : 0;
            lowestPlace_ = std::max(lowestPlace_, player.place);
        }
        hostsMeetHosts_ = hosts > players.size() / 2;
    }

    [[nodiscard]] std::size_t PlayerCount() const { return players_.size(); }
    [[nodiscard]] bool Odd() const { return PlayerCount() % 2 == 1; }
    [[nodiscard]] std::size_t VertexCount() const { return PlayerCount() + (Odd() ? 1 : 0); }
    [[nodiscard]] std::uint32_t SitOutVertex() const {
        return static_cast<std::uint32_t>(PlayerCount());
    }
    [[nodiscard]] const ScorePlayer& Player(std::uint32_t v) const { return players_[v]; }

    [[nodiscard]] bool Met(std::uint32_t u, std::uint32_t v) const {
        return std::binary_search(met_[u].begin(), met_[u].end(), v);
    }

    // Whether the kinds of two players may meet at all: with the fewest pairs that need a
    // host kept, hosts meet hosts only when they outnumber the pairs, and two players who
    // cannot host meet only when they do not.
    [[nodiscard]] bool KindsMeet(bool hostA, bool hostB) const {
        if (rules_.allowNeedHost || hostA != hostB) {
            return true;
        }
        return hostA == hostsMeetHosts_;
    }

    [[nodiscard]] bool MayMeet(std::uint32_t u, std::uint32_t v) const {
        return u != v && KindsMeet(players_[u].canHost, players_[v].canHost) &&
               (rules_.allowRepeats || !Met(u, v));
    }

    [[nodiscard]] bool MaySitOut(std::uint32_t v) const {
        const SitOut sitOut = players_[v].sitOut;
        return sitOut == SitOut::kDue || (sitOut == SitOut::kAgain && rules_.allowRepeats);
    }

    // Everything but the difference in score.
    [[nodiscard]] Cost PairCost(std::uint32_t u, std::uint32_t v, std::size_t pairs) const {
        const ScorePlayer& a = players_[u];
        const ScorePlayer& b = players_[v];
        Cost cost;
        cost.parts[kRepeatedPair] = Met(u, v) ? 1 : 0;
        cost.parts[kNeedHost] = !a.canHost && !b.canHost ? 1 : 0;
        const bool sameSide =
            a.canHost && b.canHost && a.hostingSide == b.hostingSide && a.hostingSide != 1;
        const bool highHostsGuest =
            hostsMeetHosts_ && a.canHost != b.canHost && (a.canHost ? a : b).hostingSide == 2;
        cost.parts[kHosting] =
            (sameSide ? static_cast<std::int64_t>(pairs) + 1 : 0) + (highHostsGuest ? 1 : 0);
        return cost;
    }

    [[nodiscard]] Cost SitOutCost(std::uint32_t v) const {
        Cost cost;
        cost.parts[kRepeatedFreeRound] = players_[v].sitOut == SitOut::kAgain ? 1 : 0;
        cost.parts[kFreePlace] = lowestPlace_ - players_[v].place;
        return cost;
    }

private:
    std::span<const ScorePlayer> players_;
    std::span<const std::vector<std::uint32_t>> met_;
    ScoreRules rules_;
    bool hostsMeetHosts_ = false;
    std::uint32_t lowestPlace_ = 0;
};

using Pair = std::pair<std::uint32_t, std::uint32_t>;

void AllPairs(const ScoreField& field, std::vector<Pair>& pairs) {
    const auto n = static_cast<std::uint32_t>(field.PlayerCount());
    for (std::uint32_t u = 0; u < n; ++u) {
        for (std::uint32_t v = u + 1; v < n; ++v) {
            if (field.MayMeet(u, v)) {
                pairs.emplace_back(u, v);
            }
        }
    }
}

// Past kExactVertices, each player's nearest in score of every kind of player they may meet
// (hosts below, on and above the mean, players who cannot host), a few on either side not
// met before: enough for the matcher to move a player who must float between neighbouring
// scores, and a few hundred thousand pairs where the whole field has fifty million.
// Returns each player's place in the order by score, where the seed orders equal scores.
std::vector<std::uint32_t> NearestPairs(const ScoreField& field, SeededRandom& random,
                                        std::size_t eachWay, std::vector<Pair>& pairs) {
    const std::size_t n = field.PlayerCount();
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keys(n);
    for (std::uint32_t v = 0; v < n; ++v) {
        keys[v] = {random.Next(), v};
    }
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = static_cast<std::uint32_t>(i);
    }
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const std::int64_t sa = field.Player(a).score;
        const std::int64_t sb = field.Player(b).score;
        return sa != sb ? sa > sb : keys[a] < keys[b];
    });
    const auto kindOf = [&](std::uint32_t v) {
        return field.Player(v).canHost ? field.Player(v).hostingSide : 3;
    };
    std::array<std::vector<std::uint32_t>, 4> kinds;  // positions in `order`
    for (std::uint32_t at = 0; at < n; ++at) {
        kinds[kindOf(order[at])].push_back(at);
    }
    for (std::uint32_t at = 0; at < n; ++at) {
        const std::uint32_t v = order[at];
        for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
            const std::vector<std::uint32_t>& list = kinds[kind];
            if (list.empty() || !field.KindsMeet(field.Player(v).canHost, kind != 3)) {
                continue;
            }
            const auto split = std::lower_bound(list.begin(), list.end(), at) - list.begin();
            const auto take = [&](std::ptrdiff_t i, std::size_t& taken) {
                const std::uint32_t u = order[list[static_cast<std::size_t>(i)]];
                if (field.MayMeet(u, v)) {
                    pairs.emplace_back(std::min(u, v), std::max(u, v));
                    taken += field.Met(u, v) ? 0 : 1;
                }
            };
            std::size_t taken = 0;
            for (std::ptrdiff_t i = split - 1; i >= 0 && taken < eachWay; --i) {
                take(i, taken);
            }
            taken = 0;
            for (auto i = split; i < static_cast<std::ptrdiff_t>(list.size()) && taken < eachWay;
                 ++i) {
                take(i, taken);
            }
        }
    }
    std::vector<std::uint32_t> position(n);
    for (std::uint32_t at = 0; at < n; ++at) {
        position[order[at]] = at;
    }
    return position;
}

void Count(const ScoreField& field, ScoreRound& round) {
    for (std::uint32_t v = 0; v < field.PlayerCount(); ++v) {
        const std::uint32_t u = round.mates[v];
        if (u == field.SitOutVertex()) {
            round.repeatedFreeRounds += field.Player(v).sitOut == SitOut::kDue ? 0 : 1;
        } else if (u > v) {
            round.repeatedPairs += field.Met(u, v) ? 1 : 0;
            round.needHostPairs += !field.Player(u).canHost && !field.Player(v).canHost ? 1 : 0;
        }
    }
}

// The round of the least cost made of `pairs` (and the free round), or no mates when they
// make none that seats everyone.
ScoreRound BestRoundOf(const ScoreField& field, const std::vector<Pair>& pairs, bool shuffle,
                       SeededRandom& random) {
    const std::size_t pairCount = field.VertexCount() / 2;
    std::vector<std::int64_t> differences;
    differences.reserve(pairs.size());
    for (const auto& [u, v] : pairs) {
        differences.push_back(Difference(field.Player(u), field.Player(v)));
    }
    const ScoreLevels levels(std::move(differences), pairCount);

    std::vector<CostedEdge> edges;
    edges.reserve(pairs.size() + field.PlayerCount());
    for (const auto& [u, v] : pairs) {
        CostedEdge edge{u, v, field.PairCost(u, v, pairCount)};
        levels.AddTo(edge.cost, Difference(field.Player(u), field.Player(v)));
        edges.push_back(edge);
    }
    if (field.Odd()) {
        for (std::uint32_t v = 0; v < field.PlayerCount(); ++v) {
            if (field.MaySitOut(v)) {
                edges.push_back({v, field.SitOutVertex(), field.SitOutCost(v)});
            }
        }
    }
    if (shuffle) {
        random.Shuffle(std::span(edges));
    }
    ScoreRound round;
    round.mates = CheapestLargestMatching(field.VertexCount(), edges);
    if (std::find(round.mates.begin(), round.mates.end(), kUnmatched) != round.mates.end()) {
        round.mates.clear();
        return round;
    }
    Count(field, round);
    round.exact = levels.Exact();
    return round;
}

// Past kExactVertices: the nearest pairs first; when they make no round, more of them and
// the witness's pairs.
ScoreRound Nearest(const ScoreField& field, std::span<const std::uint32_t> witness,
                   SeededRandom& random) {
    constexpr std::size_t kFirstEachWay = 4;
    constexpr std::size_t kThenEachWay = 16;
    for (const std::size_t eachWay : {kFirstEachWay, kThenEachWay}) {
        std::vector<Pair> pairs;
        const std::vector<std::uint32_t> position = NearestPairs(field, random, eachWay, pairs);
        if (eachWay == kThenEachWay) {
            for (std::uint32_t v = 0; v < witness.size() && v < field.PlayerCount(); ++v) {
                const std::uint32_t u = witness[v];
                if (u > v && u < field.PlayerCount() && field.MayMeet(v, u)) {
                    pairs.emplace_back(v, u);
                }
            }
        }
        // In the order by score, so that the matcher's greedy start pairs neighbours.
        for (auto& [u, v] : pairs) {
            if (position[u] > position[v]) {
                std::swap(u, v);
            }
        }
        const auto byPosition = [&](const Pair& a, const Pair& b) {
            return std::pair(position[a.first], position[a.second]) <
                   std::pair(position[b.first], position[b.second]);
        };
        std::sort(pairs.begin(), pairs.end(), byPosition);
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        ScoreRound round = BestRoundOf(field, pairs, false, random);
        if (!round.mates.empty()) {
            round.exact = false;
            return round;
        }
    }
    return {};
}

}  // namespace

ScoreRound PairByScore(std::span<const ScorePlayer> players,
                       std::span<const std::vector<std::uint32_t>> met, const ScoreRules& rules,
                       std::uint64_t seed, std::span<const std::uint32_t> witness) {
    const ScoreField field(players, met, rules);
    SeededRandom random(seed);
    if (field.VertexCount() > kExactVertices) {
        return Nearest(field, witness, random);
    }
    std::vector<Pair> pairs;
    AllPairs(field, pairs);
    return BestRoundOf(field, pairs, true, random);
}

}  // namespace vandrel::pairing
