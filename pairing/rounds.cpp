#include "rounds.h"

#include <algorithm>
#include <cassert>
#include <tuple>

#include "by_score.h"
#include "look_ahead.h"
#include "matching.h"
#include "weighted_matching.h"

namespace vandrel::pairing {
namespace {

// --- The field: who may meet whom this round.

// Hosting kept in line, strictest first: no two hosts on the same side of the hosts' mean
// balance meet (the one below hosts and moves up, the other down), and, when hosts outnumber
// the rest, the hosts who meet a player who cannot host are those not above the mean. When
// everyone hosts the mean is zero, and the balances stay within one of it; with players who
// cannot host the mean climbs every round, and the balances stay close to it.
enum class HostingTier { kAny, kHostPairs, kAll };

class Field {
public:
    Field(const std::vector<bool>& canHost, Past past) : past_(std::move(past)), canHost_(canHost) {
        hosts_ = static_cast<std::size_t>(std::count(canHost_.begin(), canHost_.end(), true));
    }

    [[nodiscard]] std::size_t PlayerCount() const { return canHost_.size(); }
    [[nodiscard]] bool Odd() const { return PlayerCount() % 2 == 1; }
    [[nodiscard]] std::size_t VertexCount() const { return PlayerCount() + (Odd() ? 1 : 0); }
    [[nodiscard]] Vertex SitOutVertex() const { return static_cast<Vertex>(PlayerCount()); }
    // With no more hosts than pairs, each host meets a player who cannot host and the rest
    // of those meet each other; with more, hosts also meet hosts and no pair needs a host.
    [[nodiscard]] bool HostsMeetHosts() const { return hosts_ > PlayerCount() / 2; }
    [[nodiscard]] bool EveryoneHosts() const { return hosts_ == PlayerCount(); }
    [[nodiscard]] bool CanHost(Vertex v) const { return canHost_[v]; }
    [[nodiscard]] std::int64_t Balance(Vertex v) const {
        return past_.players[v].hosted - past_.players[v].guested;
    }
    [[nodiscard]] const PlayerPast& PastOf(Vertex v) const { return past_.players[v]; }
    [[nodiscard]] const Past& PastRounds() const { return past_; }
    [[nodiscard]] bool Met(Vertex u, Vertex v) const {
        return std::binary_search(past_.met[u].begin(), past_.met[u].end(), v);
    }

    // Who can sit out without adding a pair that needs a host.
    [[nodiscard]] bool MaySitOut(Vertex v) const { return HostsMeetHosts() || !canHost_[v]; }

    // Of those, the ones with the fewest free rounds.
    [[nodiscard]] std::vector<std::uint8_t> DueToSitOut() const {
        std::uint32_t fewest = UINT32_MAX;
        for (Vertex v = 0; v < PlayerCount(); ++v) {
            if (MaySitOut(v)) {
                fewest = std::min(fewest, past_.players[v].freeRounds);
            }
        }
        std::vector<std::uint8_t> due(PlayerCount());
        for (Vertex v = 0; v < PlayerCount(); ++v) {
            due[v] = MaySitOut(v) && past_.players[v].freeRounds == fewest ? 1 : 0;
        }
        return due;
    }

    [[nodiscard]] std::vector<std::uint8_t> AllWhoMaySitOut() const {
        std::vector<std::uint8_t> may(PlayerCount());
        for (Vertex v = 0; v < PlayerCount(); ++v) {
            may[v] = MaySitOut(v) ? 1 : 0;
        }
        return may;
    }

    // The pairs that need a host in a round that keeps rule 1.
    [[nodiscard]] std::size_t FewestNeedHost() const {
        if (HostsMeetHosts()) {
            return 0;
        }
        const std::size_t others = PlayerCount() - hosts_ - (Odd() ? 1 : 0);
        return (others - hosts_) / 2;
    }

    // Each player's hosting balance against the hosts' mean: 0 below, 1 on it (and every
    // player who cannot host), 2 above.
    [[nodiscard]] std::vector<std::uint8_t> HostingSides() const;

    [[nodiscard]] GroupGraph Graph(const std::vector<std::uint8_t>& sitters, HostingTier tier,
                                   bool avoidMet) const;

    void CountHosting(const std::vector<RoundPair>& pairs) {
        for (const RoundPair& pair : pairs) {
            if (!pair.needsHost) {
                ++past_.players[pair.host].hosted;
                ++past_.players[pair.guest].guested;
            }
        }
    }

    // The field after `mates` is played (but for hosting, which CountHosting counts).
    void Play(const Mates& mates) {
        for (Vertex v = 0; v < PlayerCount(); ++v) {
            const Vertex u = mates[v];
            if (u == SitOutVertex()) {
                ++past_.players[v].freeRounds;
            } else if (u != kNoVertex) {
                auto& list = past_.met[v];
                list.insert(std::lower_bound(list.begin(), list.end(), u), u);
            }
        }
    }

private:
    // A player's group: host or not, may sit out or not, and the side of the hosts' mean
    // their hosting balance is on. The sit-out vertex has a group of its own.
    // The encoding: side + 3 * sitter + 6 * not host, so 12 groups of players and the
    // sit-out vertex's after them.
    static constexpr int kSides = 3;
    static constexpr int kSitterStride = kSides;
    static constexpr int kHostStride = 2 * kSitterStride;
    static constexpr std::uint8_t kSitOutGroup = 2 * kHostStride;
    static_assert(kSitOutGroup < GroupGraph::kMaxGroups);
    static std::uint8_t GroupOf(bool host, bool sitter, int side) {
        assert(side >= 0 && side < kSides);
        return static_cast<std::uint8_t>((host ? 0 : kHostStride) + (sitter ? kSitterStride : 0) +
                                         side);
    }
    static bool IsHostGroup(std::uint8_t g) { return g < kHostStride; }
    static bool IsSitterGroup(std::uint8_t g) { return g % kHostStride >= kSitterStride; }
    static int SideOf(std::uint8_t g) { return g % kSides; }

    [[nodiscard]] bool GroupsMeet(std::uint8_t a, std::uint8_t b, HostingTier tier) const;

    Past past_;
    std::vector<bool> canHost_;
    std::size_t hosts_ = 0;
};

bool Field::GroupsMeet(std::uint8_t a, std::uint8_t b, HostingTier tier) const {
    const bool hostA = IsHostGroup(a);
    const bool hostB = IsHostGroup(b);
    if (hostA && hostB) {
        const bool sameSide = SideOf(a) == SideOf(b) && SideOf(a) != 1;
        return HostsMeetHosts() && !(tier != HostingTier::kAny && sameSide);
    }
    if (!hostA && !hostB) {
        return !HostsMeetHosts();
    }
    // A host and a player who cannot host: the host hosts.
    const int hostSide = SideOf(hostA ? a : b);
    return !(tier == HostingTier::kAll && HostsMeetHosts() && hostSide == 2);
}

std::vector<std::uint8_t> Field::HostingSides() const {
    // Balance against mean, as balance * hosts against the sum: no fractions.
    std::int64_t sum = 0;
    for (Vertex v = 0; v < PlayerCount(); ++v) {
        sum += canHost_[v] ? Balance(v) : 0;
    }
    const auto hosts = static_cast<std::int64_t>(hosts_);
    std::vector<std::uint8_t> sides(PlayerCount());
    for (Vertex v = 0; v < PlayerCount(); ++v) {
        const std::int64_t scaled = Balance(v) * hosts;
        sides[v] = !canHost_[v] || scaled == sum ? 1 : scaled < sum ? 0 : 2;
    }
    return sides;
}

GroupGraph Field::Graph(const std::vector<std::uint8_t>& sitters, HostingTier tier,
                        bool avoidMet) const {
    const std::vector<std::uint8_t> sides = HostingSides();
    std::vector<std::uint8_t> groups(VertexCount(), kSitOutGroup);
    for (Vertex v = 0; v < PlayerCount(); ++v) {
        groups[v] = GroupOf(canHost_[v], sitters[v] != 0, sides[v]);
    }
    GroupGraph graph(std::move(groups));
    for (std::uint8_t a = 0; a < kSitOutGroup; ++a) {
        for (std::uint8_t b = a; b < kSitOutGroup; ++b) {
            if (GroupsMeet(a, b, tier)) {
                graph.AllowGroups(a, b);
            }
        }
        if (Odd() && IsSitterGroup(a)) {
            graph.AllowGroups(a, kSitOutGroup);
        }
    }
    if (avoidMet) {
        for (Vertex v = 0; v < PlayerCount(); ++v) {
            for (const Vertex u : past_.met[v]) {
                if (u > v) {
                    graph.Exclude(v, u);
                }
            }
        }
    }
    graph.Seal();
    return graph;
}

bool Perfect(const Mates& mates) {
    return std::none_of(mates.begin(), mates.end(), [](Vertex m) { return m == kNoVertex; });
}

// Rule 4, one round deep: whether a round keeping rules 1-3 still exists after `mates`.
bool LeavesARound(Field field, const Mates& mates, SeededRandom& random) {
    field.Play(mates);
    const GroupGraph graph = field.Graph(field.DueToSitOut(), HostingTier::kAny, true);
    return Perfect(MaximumMatching(graph, random));
}

std::vector<HostingTier> TiersWorthTrying(const Field& field) {
    if (!field.HostsMeetHosts()) {
        return {HostingTier::kAny};  // every host hosts a player who cannot
    }
    if (field.EveryoneHosts()) {
        return {HostingTier::kHostPairs, HostingTier::kAny};
    }
    return {HostingTier::kAll, HostingTier::kHostPairs, HostingTier::kAny};
}

// Rounds of a small field are chosen by a search some rounds deep; every hosting tier
// that has a round at all is offered to it, the whole field last.
Mates LookingAhead(const Field& field, const std::vector<std::uint8_t>& due, SeededRandom& random) {
    std::vector<GroupGraph> choices;
    for (const HostingTier tier : TiersWorthTrying(field)) {
        GroupGraph graph = field.Graph(due, tier, true);
        if (Perfect(MaximumMatching(graph, random))) {
            choices.push_back(std::move(graph));
        } else if (tier == HostingTier::kAny) {
            return {};
        }
    }
    FutureRounds future;
    future.players = field.PlayerCount();
    future.maySitOut = field.AllWhoMaySitOut();
    for (Vertex v = 0; v < field.PlayerCount(); ++v) {
        future.freeRounds.push_back(field.PastOf(v).freeRounds);
    }
    return LookAhead(choices, future, random);
}

// A round keeping rules 1-3, the look-ahead and hosting as far as they go; empty if
// rules 1-3 cannot hold.
Mates KeepingRules(const Field& field, SeededRandom& random) {
    const std::vector<std::uint8_t> due = field.DueToSitOut();
    if (field.VertexCount() <= kMostLookAheadVertices) {
        Mates mates = LookingAhead(field, due, random);
        if (!mates.empty()) {
            return mates;
        }
    }
    constexpr int kTriesPerTier = 4;
    Mates fallback;
    for (const HostingTier tier : TiersWorthTrying(field)) {
        const GroupGraph graph = field.Graph(due, tier, true);
        if (!GroupsMayPairAll(graph)) {
            continue;
        }
        for (int attempt = 0; attempt < kTriesPerTier; ++attempt) {
            Mates mates = MaximumMatching(graph, random);
            if (!Perfect(mates)) {
                break;  // the matching is maximum: no other try can do better
            }
            if (LeavesARound(field, mates, random)) {
                return mates;
            }
            if (fallback.empty()) {
                fallback = std::move(mates);
            }
        }
    }
    return fallback;
}

std::size_t Repeats(const Field& field, const Mates& mates) {
    std::size_t repeats = 0;
    for (Vertex v = 0; v < field.PlayerCount(); ++v) {
        const Vertex u = mates[v];
        repeats += u > v && u < field.PlayerCount() && field.Met(v, u) ? 1 : 0;
    }
    return repeats;
}

// A round with few repeated pairs when the sit-out is one of `sitters`: as many new pairs as
// a maximum matching of new pairs holds, completed with pairs that met. That many new pairs
// is as many as any round can have, but the completion may have to give some of them up.
Mates FewRepeats(const Field& field, const std::vector<std::uint8_t>& sitters,
                 SeededRandom& random) {
    Mates mates = MaximumMatching(field.Graph(sitters, HostingTier::kAny, true), random);
    GrowMatching(field.Graph(sitters, HostingTier::kAny, false), mates);
    return mates;
}

struct Chosen {
    Mates mates;
    std::size_t repeatedPairs = 0;
    std::size_t repeatedFreeRounds = 0;
};

Chosen Counted(const Field& field, Mates mates, const std::vector<std::uint8_t>& due) {
    Chosen chosen{std::move(mates), 0, 0};
    chosen.repeatedPairs = Repeats(field, chosen.mates);
    if (field.Odd()) {
        chosen.repeatedFreeRounds = due[chosen.mates[field.SitOutVertex()]] != 0 ? 0 : 1;
    }
    return chosen;
}

// The round with the fewest repeats there is: a weighted matching over every pair the hard
// rules allow, a pair that met before costing more than any free round can, a second free
// round more than nothing. The seed orders the pairs, and so picks among the rounds that
// repeat equally little.
Mates FewestRepeats(const Field& field, const std::vector<std::uint8_t>& due,
                    SeededRandom& random) {
    const GroupGraph graph = field.Graph(field.AllWhoMaySitOut(), HostingTier::kAny, false);
    const Vertex sitOut = field.SitOutVertex();
    std::vector<CostedEdge> edges;
    for (Vertex v = 0; v < graph.VertexCount(); ++v) {
        graph.AnyNeighbour(v, [&](Vertex u) {
            if (u > v) {
                CostedEdge edge{v, u, {}};
                if (u == sitOut) {
                    edge.cost.parts[1] = due[v] != 0 ? 0 : 1;
                } else {
                    edge.cost.parts[0] = field.Met(v, u) ? 1 : 0;
                }
                edges.push_back(edge);
            }
            return false;
        });
    }
    random.Shuffle(std::span(edges));
    const std::vector<std::uint32_t> matched = CheapestLargestMatching(graph.VertexCount(), edges);
    Mates mates(matched.size(), kNoVertex);
    for (std::size_t v = 0; v < matched.size(); ++v) {
        mates[v] = matched[v] == kUnmatched ? kNoVertex : matched[v];
    }
    return mates;
}

// The round with the fewest repeated pairs, then the fewest repeated free rounds: in a small
// field the fewest there are (FewestRepeats); past that, where a weighted matching over
// every pair costs too much, the better of a round with the sitter due and one with any who
// may sit out.
Chosen WithRepeats(const Field& field, SeededRandom& random) {
    const std::vector<std::uint8_t> due = field.DueToSitOut();
    if (field.VertexCount() <= kSmallFieldVertices) {
        return Counted(field, FewestRepeats(field, due, random), due);
    }
    Chosen chosen = Counted(field, FewRepeats(field, due, random), due);
    if (field.Odd() && chosen.repeatedPairs > 0) {
        Chosen any = Counted(field, FewRepeats(field, field.AllWhoMaySitOut(), random), due);
        if (any.repeatedPairs < chosen.repeatedPairs) {
            chosen = std::move(any);
        }
    }
    return chosen;
}

// --- The round as the front ends lay it out.

// Below zero when a hosts, above when b does, zero when the seed is to say: the host when
// only one can host; of two hosts, the lower balance, then the fewer times hosted.
std::int64_t HostingOrder(const Field& field, Vertex a, Vertex b) {
    if (field.CanHost(a) != field.CanHost(b)) {
        return field.CanHost(a) ? -1 : 1;
    }
    if (!field.CanHost(a)) {
        return 0;
    }
    if (field.Balance(a) != field.Balance(b)) {
        return field.Balance(a) - field.Balance(b);
    }
    return field.PastOf(a).hosted - field.PastOf(b).hosted;
}

struct Oriented {
    Round round;
    std::vector<std::size_t> ties;  // pairs of two hosts whose host the seed chose
};

Oriented Orient(const Field& field, const Mates& mates, SeededRandom& random) {
    assert(mates.size() == field.VertexCount());
    Oriented oriented;
    for (Vertex v = 0; v < field.PlayerCount(); ++v) {
        const Vertex u = mates[v];
        assert(u == kNoVertex || mates[u] == v);
        if (u == field.SitOutVertex()) {
            oriented.round.freeRound = v;
        } else if (u > v) {
            const std::int64_t order = HostingOrder(field, v, u);
            const bool vHosts = order != 0 ? order < 0 : random.Below(2) == 0;
            if (order == 0 && field.CanHost(v)) {
                oriented.ties.push_back(oriented.round.pairs.size());
            }
            oriented.round.pairs.push_back({vHosts ? v : u, vHosts ? u : v,
                                            !field.CanHost(v) && !field.CanHost(u),
                                            field.Met(v, u)});
        }
    }
    return oriented;
}

// Whether, after `round`, the next round can still pair no two hosts on the same side of
// the mean.
bool NextKeepsHostingInLine(Field field, const Mates& mates, const Round& round) {
    field.Play(mates);
    field.CountHosting(round.pairs);
    SeededRandom any(0);  // the size of a maximum matching does not depend on it
    return Perfect(
        MaximumMatching(field.Graph(field.DueToSitOut(), HostingTier::kHostPairs, true), any));
}

// The pairs of a round by score as a table is read: the highest score first.
void SortByScore(const Scores& scores, std::vector<RoundPair>& pairs) {
    const auto key = [&](const RoundPair& pair) {
        const std::int64_t a = scores.points[pair.host];
        const std::int64_t b = scores.points[pair.guest];
        return std::tuple(-std::max(a, b), -std::min(a, b),
                          std::min(scores.places[pair.host], scores.places[pair.guest]),
                          std::min(pair.host, pair.guest));
    };
    std::sort(pairs.begin(), pairs.end(),
              [&](const RoundPair& a, const RoundPair& b) { return key(a) < key(b); });
}

// Who hosts a pair of two hosts level in balance and times hosted is the seed's choice; in a
// small field it is also made so that the next round can keep hosting in line where a few
// tries find such a choice. When everyone hosts, every second round starts all level, and
// the round after it must then pair those who hosted with those who did not.
Round Arrange(const Field& field, const Mates& mates, const Scores* scores, SeededRandom& random) {
    Oriented oriented = Orient(field, mates, random);
    Round& round = oriented.round;
    if (field.HostsMeetHosts() && field.VertexCount() <= kMostLookAheadVertices &&
        !oriented.ties.empty()) {
        constexpr int kTries = 16;
        for (int attempt = 0; attempt < kTries && !NextKeepsHostingInLine(field, mates, round);
             ++attempt) {
            for (const std::size_t tie : oriented.ties) {
                if (random.Below(2) == 0) {
                    std::swap(round.pairs[tie].host, round.pairs[tie].guest);
                }
            }
        }
    }
    std::vector<RoundPair> needHost;
    std::erase_if(round.pairs, [&](const RoundPair& pair) {
        if (pair.needsHost) {
            needHost.push_back(pair);
        }
        return pair.needsHost;
    });
    if (scores != nullptr) {
        SortByScore(*scores, round.pairs);
        SortByScore(*scores, needHost);
    } else {
        random.Shuffle(std::span(round.pairs));
        random.Shuffle(std::span(needHost));
    }
    round.pairs.insert(round.pairs.end(), needHost.begin(), needHost.end());
    return std::move(round);
}

// --- Rounds by score (by_score.h), and rounds with pairs that need a host allowed.

// What the round by score needs of each player: their score and place, or all level when
// the round is at random and only rules give way.
std::vector<ScorePlayer> ScorePlayers(const Field& field, const Scores* scores) {
    const std::vector<std::uint8_t> sides = field.HostingSides();
    const std::vector<std::uint8_t> due = field.DueToSitOut();
    std::vector<ScorePlayer> players(field.PlayerCount());
    for (Vertex v = 0; v < field.PlayerCount(); ++v) {
        ScorePlayer& player = players[v];
        if (scores != nullptr) {
            player.score = scores->points[v];
            player.place = scores->places[v];
        }
        player.canHost = field.CanHost(v);
        player.hostingSide = sides[v];
        player.sitOut = !field.MaySitOut(v) ? SitOut::kNo
                        : due[v] != 0       ? SitOut::kDue
                                            : SitOut::kAgain;
    }
    return players;
}

// A round keeping rules 1-3 (the matcher finds one whenever there is one), for the round by
// score to weigh its pairs beside the nearest in score.
Mates Witness(const Field& field, SeededRandom& random) {
    Mates mates =
        MaximumMatching(field.Graph(field.DueToSitOut(), HostingTier::kAny, true), random);
    return Perfect(mates) ? mates : Mates{};
}

// The best round by the order of by_score.h under `rules`; with no scores every player is
// level, and only the hard rules, the free round and hosting choose.
ScoreRound InScoreOrder(const Field& field, const Scores* scores, const ScoreRules& rules,
                        const Mates& witness, SeededRandom& random) {
    const std::vector<ScorePlayer> players = ScorePlayers(field, scores);
    return PairByScore(players, field.PastRounds().met, rules, random.Next(), witness);
}

std::size_t NeedHostPairs(const Field& field, const Mates& mates) {
    std::size_t count = 0;
    for (Vertex v = 0; v < field.PlayerCount(); ++v) {
        const Vertex u = mates[v];
        count += u > v && u < field.PlayerCount() && !field.CanHost(u) && !field.CanHost(v);
    }
    return count;
}

}  // namespace

NextRoundResult NextRound(const std::vector<bool>& canHost, Past past, std::uint32_t seed,
                          const RoundRules& rules) {
    NextRoundResult result;
    const Field field(canHost, std::move(past));
    SeededRandom random(seed);
    const Scores* scores = rules.byScore ? &*rules.byScore : nullptr;

    Mates mates;
    if (scores != nullptr) {
        const Mates witness = Witness(field, random);
        if (!witness.empty()) {
            mates = InScoreOrder(field, scores, {}, witness, random).mates;
        }
    } else {
        mates = KeepingRules(field, random);
    }
    if (!mates.empty() || canHost.empty()) {
        result.found = true;
        result.round = Arrange(field, mates, scores, random);
        return result;
    }

    // No round keeps rules 1-3. The two ways out: pairs that need a host beyond the fewest,
    // or repeats. The first is weighed with draws of its own, so that the round with repeats
    // stays the one it has always been for the seed.
    ScoreRules needHostRules;
    needHostRules.allowNeedHost = true;
    SeededRandom aside(~std::uint64_t{seed});
    const ScoreRound needHost = InScoreOrder(field, scores, needHostRules, {}, aside);
    if (!needHost.mates.empty()) {
        result.extraNeedHost = NeedHostPairs(field, needHost.mates) - field.FewestNeedHost();
        if (rules.allowNeedHost) {
            result.found = true;
            result.round = Arrange(field, needHost.mates, scores, random);
            return result;
        }
    }
    Chosen chosen = WithRepeats(field, random);
    if (scores != nullptr) {
        ScoreRules repeatRules;
        repeatRules.allowRepeats = true;
        const ScoreRound byScore = InScoreOrder(field, scores, repeatRules, chosen.mates, random);
        if (!byScore.mates.empty()) {
            chosen = {byScore.mates, byScore.repeatedPairs, byScore.repeatedFreeRounds};
        }
    }
    result.found = rules.allowRepeats;
    result.round = Arrange(field, chosen.mates, scores, random);
    result.round.repeatedPairs = chosen.repeatedPairs;
    result.round.repeatedFreeRounds = chosen.repeatedFreeRounds;
    return result;
}

NextRoundResult NextRound(const std::vector<bool>& canHost, Past past, std::uint32_t seed,
                          bool allowRepeats) {
    RoundRules rules;
    rules.allowRepeats = allowRepeats;
    return NextRound(canHost, std::move(past), seed, rules);
}

}  // namespace vandrel::pairing
