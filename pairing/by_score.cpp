#include "by_score.h"

#include <algorithm>
#include <array>
#include <cassert>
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
// which leaves the matcher's sums of duals far from overflowing, and the three parts hold a
// window of that many levels. A round whose levels do not fit one window is found window by
// window (see BestRoundOf): the levels outside a window weigh nothing in it.
class ScoreLevels {
public:
    ScoreLevels(std::vector<std::int64_t> differences, std::size_t pairs)
        : differences_(std::move(differences)), base_(static_cast<std::int64_t>(pairs) + 1) {
        std::sort(differences_.begin(), differences_.end(), std::greater<>());
        differences_.erase(std::unique(differences_.begin(), differences_.end()),
                           differences_.end());
        if (!differences_.empty() && differences_.back() == 0) {
            differences_.pop_back();  // no difference weighs nothing
        }
        constexpr std::int64_t kMost = std::int64_t{1} << 40;
        for (std::int64_t reach = base_; reach <= kMost / base_; reach *= base_) {
            ++perPart_;
        }
    }

    // How many levels a window holds, and how many there are.
    [[nodiscard]] std::size_t Window() const { return perPart_ * kScoreParts; }
    [[nodiscard]] std::size_t Count() const { return differences_.size(); }

    // Adds the weight of `difference` in the window whose largest level is `first`.
    void AddTo(Cost& cost, std::int64_t difference, std::size_t first) const {
        if (difference == 0) {
            return;
        }
        const auto found = std::lower_bound(differences_.begin(), differences_.end(), difference,
                                            std::greater<>());
        assert(found != differences_.end() && *found == difference);
        const auto level = static_cast<std::size_t>(found - differences_.begin());
        if (level < first) {
            return;
        }
        const std::size_t inWindow = level - first;
        if (inWindow >= Window()) {
            return;
        }
        std::int64_t weight = 1;
        for (std::size_t i = inWindow % perPart_ + 1; i < perPart_; ++i) {
            weight *= base_;
        }
        cost.parts[kScoreFirst + inWindow / perPart_] += weight;
    }

private:
    std::vector<std::int64_t> differences_;  // distinct, above zero, largest first
    std::int64_t base_;
    std::size_t perPart_ = 1;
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

// An edge of the round's matching: a pair, or a player and the free round.
using Candidate = std::pair<std::uint32_t, std::uint32_t>;

// `pairs`, then each player who may sit out with the free round, in the order the seed gives
// when `random` is given.
std::vector<Candidate> Candidates(const ScoreField& field, const std::vector<Pair>& pairs,
                                  SeededRandom* random) {
    std::vector<Candidate> candidates(pairs.begin(), pairs.end());
    if (field.Odd()) {
        for (std::uint32_t v = 0; v < field.PlayerCount(); ++v) {
            if (field.MaySitOut(v)) {
                candidates.emplace_back(v, field.SitOutVertex());
            }
        }
    }
    if (random != nullptr) {
        random->Shuffle(std::span(candidates));
    }
    return candidates;
}

ScoreLevels LevelsOf(const ScoreField& field, const std::vector<Pair>& pairs) {
    std::vector<std::int64_t> differences;
    differences.reserve(pairs.size());
    for (const auto& [u, v] : pairs) {
        differences.push_back(Difference(field.Player(u), field.Player(v)));
    }
    return {std::move(differences), field.VertexCount() / 2};
}

// What a window of levels weighs: the levels from `first` (see ScoreLevels), and, in the last
// window only, the free round's place and hosting, which come after every level.
struct Window {
    std::size_t first = 0;
    bool last = true;
};

Cost CandidateCost(const ScoreField& field, const ScoreLevels& levels, const Candidate& edge,
                   const Window& window) {
    const auto [u, v] = edge;
    Cost cost;
    if (v == field.SitOutVertex()) {
        cost = field.SitOutCost(u);
        cost.parts[kFreePlace] = window.last ? cost.parts[kFreePlace] : 0;
        return cost;
    }
    cost = field.PairCost(u, v, field.VertexCount() / 2);
    cost.parts[kHosting] = window.last ? cost.parts[kHosting] : 0;
    levels.AddTo(cost, Difference(field.Player(u), field.Player(v)), window.first);
    return cost;
}

ScoreRound Counted(const ScoreField& field, std::vector<std::uint32_t> mates, bool exact) {
    ScoreRound round;
    if (std::find(mates.begin(), mates.end(), kUnmatched) != mates.end()) {
        return round;
    }
    round.mates = std::move(mates);
    Count(field, round);
    round.exact = exact;
    return round;
}

// The round of the least cost made of `pairs` (and the free round), however many levels: one
// matching per window of levels, the largest first. After each, only the edges of a round as
// good as the one found stay (weighted_matching.h's MatchingFace), and the first part of their
// cost holds what keeps a later matching on those rounds, so the next window weighs the
// levels below. Rounds whose levels fit one window (21 at 64 players) take one matching.
// Cost: one weighted matching per window, ceil(levels / window) of them.
ScoreRound BestRoundOf(const ScoreField& field, const std::vector<Pair>& pairs,
                       SeededRandom* random) {
    const ScoreLevels levels = LevelsOf(field, pairs);
    std::vector<Candidate> candidates = Candidates(field, pairs, random);
    std::vector<std::int64_t> crossings;  // per candidate, from the window before
    std::vector<CostedEdge> edges;
    for (Window window;; window.first += levels.Window()) {
        window.last = window.first + levels.Window() >= levels.Count();
        edges.clear();
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            CostedEdge edge{candidates[k].first, candidates[k].second,
                            CandidateCost(field, levels, candidates[k], window)};
            if (window.first > 0) {
                // The hard rules' parts were weighed in the first window; the face keeps them.
                edge.cost.parts[kRepeatedPair] = crossings[k];
                edge.cost.parts[kRepeatedFreeRound] = 0;
                edge.cost.parts[kNeedHost] = 0;
            }
            edges.push_back(edge);
        }
        if (window.last) {
            return Counted(field, CheapestLargestMatching(field.VertexCount(), edges), true);
        }
        MatchingFace face = CheapestLargestMatchingFace(field.VertexCount(), edges);
        if (std::find(face.mates.begin(), face.mates.end(), kUnmatched) != face.mates.end()) {
            return {};
        }
        std::size_t kept = 0;
        crossings.clear();
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            if (face.crossings[k] != kOffFace) {
                candidates[kept++] = candidates[k];
                crossings.push_back(face.crossings[k]);
            }
        }
        candidates.resize(kept);
    }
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
        ScoreRound round = BestRoundOf(field, pairs, nullptr);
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
    return BestRoundOf(field, pairs, &random);
}

}  // namespace vandrel::pairing
