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
        : differences_(std::move(differences)),
          base_(std::max<std::int64_t>(static_cast<std::int64_t>(pairs) + 1, 2)) {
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
    // `hostsMeetHosts` as HostsOutnumberPairs says of the whole field, for a part of it too.
    ScoreField(std::span<const ScorePlayer> players,
               std::span<const std::vector<std::uint32_t>> met, const ScoreRules& rules,
               bool hostsMeetHosts)
        : players_(players), met_(met), rules_(rules), hostsMeetHosts_(hostsMeetHosts) {
        for (const ScorePlayer& player : players) {
            lowestPlace_ = std::max(lowestPlace_, player.place);
        }
    }

    // Whether the players who can host are more than the pairs: hosts then meet hosts.
    static bool HostsOutnumberPairs(std::span<const ScorePlayer> players) {
        const auto hosts = static_cast<std::size_t>(std::count_if(
            players.begin(), players.end(), [](const ScorePlayer& p) { return p.canHost; }));
        return hosts > players.size() / 2;
    }

    [[nodiscard]] bool HostsMeetHosts() const { return hostsMeetHosts_; }
    [[nodiscard]] const ScoreRules& Rules() const { return rules_; }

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

// The players in the order by score, the seed ordering equal scores.
std::vector<std::uint32_t> ScoreOrder(const ScoreField& field, SeededRandom& random) {
    const std::size_t n = field.PlayerCount();
    std::vector<std::uint64_t> keys(n);
    for (std::uint64_t& key : keys) {
        key = random.Next();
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
    return order;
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
std::vector<std::uint32_t> BestRoundOf(const ScoreField& field, const std::vector<Pair>& pairs,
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
            return CheapestLargestMatching(field.VertexCount(), edges);
        }
        MatchingFace face = CheapestLargestMatchingFace(field.VertexCount(), edges);
        if (std::find(face.mates.begin(), face.mates.end(), kUnmatched) != face.mates.end()) {
            return face.mates;  // no round seats everyone: the most pairs there are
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

// The player who sits out, by the rule alone: of those who may, one due (a repeated free
// round only where none is), then the lowest placed, the last in `order` among equals;
// kUnmatched when nobody may.
std::uint32_t SitterByRule(const ScoreField& field, const std::vector<std::uint32_t>& order) {
    std::uint32_t chosen = kUnmatched;
    for (const std::uint32_t v : order) {
        if (field.MaySitOut(v) &&
            (chosen == kUnmatched || field.SitOutCost(v) <= field.SitOutCost(chosen))) {
            chosen = v;
        }
    }
    return chosen;
}

// One block of the field in score order, as a field of its own: positions in it, `members`
// naming each one's place in the whole field, the met lists cut to the block.
struct Block {
    std::vector<std::uint32_t> members;
    std::vector<ScorePlayer> players;
    std::vector<std::vector<std::uint32_t>> met;
};

Block BlockOf(const ScoreField& field, std::span<const std::vector<std::uint32_t>> met,
              std::vector<std::uint32_t> members, std::vector<std::uint32_t>& local) {
    Block block;
    block.members = std::move(members);
    for (std::size_t i = 0; i < block.members.size(); ++i) {
        local[block.members[i]] = static_cast<std::uint32_t>(i);
    }
    block.met.resize(block.members.size());
    for (std::size_t i = 0; i < block.members.size(); ++i) {
        const std::uint32_t v = block.members[i];
        ScorePlayer player = field.Player(v);
        player.sitOut = SitOut::kNo;  // the free round is given before the blocks
        block.players.push_back(player);
        for (const std::uint32_t u : met[v]) {
            if (local[u] != kUnmatched) {
                block.met[i].push_back(local[u]);
            }
        }
        std::sort(block.met[i].begin(), block.met[i].end());
    }
    return block;
}

// As many pairs of the block as it allows, the least cost among those, every pair weighed:
// the partners in the block, kUnmatched for a player left over.
std::vector<std::uint32_t> PairBlock(const ScoreField& whole, const Block& block,
                                     SeededRandom& random) {
    const ScoreField field(block.players, block.met, whole.Rules(), whole.HostsMeetHosts());
    std::vector<Pair> pairs;
    AllPairs(field, pairs);
    std::vector<std::uint32_t> mates = BestRoundOf(field, pairs, &random);
    mates.resize(block.members.size());
    return mates;
}

// Past kExactVertices: the field in score order cut into blocks of kBlockPlayers, each
// paired as a field of its own with every pair weighed (BestRoundOf), the players a block
// leaves over joining the next; from the top down, or from the bottom up when `upward`. The
// free round first, by its rule. Cost: n / kBlockPlayers weighted matchings of at most
// kBlockPlayers + kMostLeftOver vertices each, linear in n. No mates when the last block
// leaves players over, or a block more than kMostLeftOver.
constexpr std::size_t kMostLeftOver = 4 * kBlockPlayers;
ScoreRound InBlocks(const ScoreField& field, std::span<const std::vector<std::uint32_t>> met,
                    bool upward, SeededRandom& random) {
    std::vector<std::uint32_t> order = ScoreOrder(field, random);
    std::vector<std::uint32_t> mates(field.VertexCount(), kUnmatched);
    if (field.Odd()) {
        const std::uint32_t sitter = SitterByRule(field, order);
        if (sitter == kUnmatched) {
            return {};
        }
        mates[sitter] = field.SitOutVertex();
        mates[field.SitOutVertex()] = sitter;
    }
    if (upward) {
        std::reverse(order.begin(), order.end());
    }
    std::vector<std::uint32_t> local(field.PlayerCount(), kUnmatched);
    std::vector<std::uint32_t> members;  // the next block: those left over, then new ones
    for (std::size_t at = 0; at < order.size();) {
        // Those left over by far more than a block are a field the blocks do not suit.
        if (members.size() > kMostLeftOver) {
            return {};
        }
        for (const std::size_t until = members.size() + kBlockPlayers;
             at < order.size() && members.size() < until; ++at) {
            if (mates[order[at]] == kUnmatched) {
                members.push_back(order[at]);
            }
        }
        if (members.empty()) {
            break;
        }
        const Block block = BlockOf(field, met, std::move(members), local);
        const std::vector<std::uint32_t> paired = PairBlock(field, block, random);
        members.clear();
        for (std::size_t i = 0; i < block.members.size(); ++i) {
            local[block.members[i]] = kUnmatched;
            if (paired[i] == kUnmatched) {
                members.push_back(block.members[i]);
            } else {
                mates[block.members[i]] = block.members[paired[i]];
            }
        }
    }
    return members.empty() ? Counted(field, std::move(mates), false) : ScoreRound{};
}

// Whether `mates` is a round that keeps the rules the field leaves hard.
[[maybe_unused]] bool KeepsRules(const ScoreField& field, std::span<const std::uint32_t> mates) {
    for (std::uint32_t v = 0; v < field.PlayerCount(); ++v) {
        const std::uint32_t u = mates[v];
        if (u == field.SitOutVertex()
                ? !field.MaySitOut(v)
                : u >= field.PlayerCount() || mates[u] != v || !field.MayMeet(u, v)) {
            return false;
        }
    }
    return true;
}

}  // namespace

ScoreRound PairByScore(std::span<const ScorePlayer> players,
                       std::span<const std::vector<std::uint32_t>> met, const ScoreRules& rules,
                       std::uint64_t seed, std::span<const std::uint32_t> witness) {
    const ScoreField field(players, met, rules, ScoreField::HostsOutnumberPairs(players));
    SeededRandom random(seed);
    if (field.VertexCount() > kExactVertices) {
        for (const bool upward : {false, true}) {
            ScoreRound round = InBlocks(field, met, upward, random);
            if (!round.mates.empty()) {
                return round;
            }
        }
        // The witness keeps the rules: it is the rules-only matcher's round (rounds.cpp).
        if (witness.empty()) {
            return {};
        }
        assert(KeepsRules(field, witness));
        return Counted(field, {witness.begin(), witness.end()}, false);
    }
    std::vector<Pair> pairs;
    AllPairs(field, pairs);
    return Counted(field, BestRoundOf(field, pairs, &random), true);
}

}  // namespace vandrel::pairing
