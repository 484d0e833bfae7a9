#include "draw.h"

#include <cstddef>
#include <string_view>

#include "generator.h"
#include "intake.h"
#include "roster_access.h"

namespace vandrel::draw {
namespace {

using detail::Settle;
using detail::SettleDrawOrder;
using detail::SettlePairingLines;

constexpr std::string_view kLineBreak = "\r\n";
constexpr int kExchangeAttempts = 1000;

// The draw's program-wide lists; the roster is intake's.
NameList hostsList;
NameList nonHostsList;
NameList pairingLines;
// Pair leaves the draw order and its lines to be written when first read: a front end
// that writes the matches itself never pays for a second copy of every name, nor for the
// roster's rewrite (four bytes a name). Until then the draw order is read from the hosts
// list and the non-hosts list, and both are written before anything changes those lists
// or the roster.
bool drawOrderPending = false;
bool pairingLinesPending = false;

std::size_t OrderSize() {
    return drawOrderPending ? hostsList.Size() + nonHostsList.Size() : intake::Roster().Size();
}

std::string_view OrderAt(std::size_t k) {
    if (!drawOrderPending) {
        return intake::Roster()[k];
    }
    return k < hostsList.Size() ? hostsList[k] : nonHostsList[k - hostsList.Size()];
}

bool IsNonHost(std::string_view entry) {
    return !entry.empty() && entry.back() == intake::kHostMarker;
}

void Stir(NameList& list, Generator& generator) {
    const std::size_t m = list.Size();
    if (m == 0) {
        return;  // An empty list consumes no draws.
    }
    for (int attempt = 0; attempt < kExchangeAttempts; ++attempt) {
        const std::size_t i = static_cast<std::size_t>(generator.Next()) % m;
        const std::size_t j = static_cast<std::size_t>(generator.Next()) % m;
        if (i != j) {
            list.Swap(i, j);
        }
    }
}

// Appends the pairing lines of the draw order: the matches, then the free round.
void AppendPairingLines() {
    const std::size_t pairs = MatchCount();
    const std::size_t hosts = hostsList.Size();
    const std::size_t flagged = pairs > hosts ? pairs - hosts : 0;
    const std::string_view freeRound = FreeRoundPlayer();
    const bool odd = !freeRound.empty();
    pairingLines.Reserve(pairs + (odd ? 1 : 0),
                         hostsList.ByteSize() + nonHostsList.ByteSize() + pairs * kVersus.size() +
                             flagged * kNeedHost.size() + (odd ? kFreeRound.size() : 0));
    std::string line;
    for (std::size_t k = 0; k < pairs; ++k) {
        const Match match = MatchAt(k);
        line.assign(match.host);
        line.append(kVersus);
        line.append(match.guest);
        if (match.needsHost) {
            line.append(kNeedHost);
        }
        pairingLines.Append(line);
    }
    if (odd) {
        line.assign(freeRound);
        line.append(kFreeRound);
        pairingLines.Append(line);
    }
}

}  // namespace

namespace detail {

void SettlePairingLines() {
    if (pairingLinesPending) {
        pairingLinesPending = false;
        AppendPairingLines();
    }
}

void SettleDrawOrder() {
    if (!drawOrderPending) {
        return;
    }
    drawOrderPending = false;
    // The roster becomes the draw order: the hosts, then the non-hosts.
    NameList& order = intake::detail::RosterForRewrite();
    order.Clear();
    order.Reserve(hostsList.Size() + nonHostsList.Size(), 0);
    for (const NameList* list : {&hostsList, &nonHostsList}) {
        for (std::size_t i = 0; i < list->Size(); ++i) {
            order.AppendFrom(*list, i, (*list)[i].size());
        }
    }
}

void Settle() {
    SettlePairingLines();
    SettleDrawOrder();
}

void DropDrawOrder() { drawOrderPending = false; }

}  // namespace detail

void Clear() {
    SettleDrawOrder();
    hostsList.Clear();
    nonHostsList.Clear();
    pairingLines.Clear();
    pairingLinesPending = false;
}

void ClearAll() {
    drawOrderPending = false;
    pairingLinesPending = false;
    Clear();
    intake::Clear();
}

void ReleaseAll() {
    ClearAll();
    hostsList.Release();
    nonHostsList.Release();
    pairingLines.Release();
    intake::Release();
}

void Split() {
    Settle();
    intake::detail::ReleaseRosterIndex();
    const NameList& roster = intake::Roster();
    std::size_t nonHosts = 0;
    for (std::size_t i = 0; i < roster.Size(); ++i) {
        nonHosts += IsNonHost(roster[i]) ? 1 : 0;
    }
    // The lists share the roster's bytes: a non-host's name is its entry less one byte.
    hostsList.Reserve(roster.Size() - nonHosts, 0);
    nonHostsList.Reserve(nonHosts, 0);
    for (std::size_t i = 0; i < roster.Size(); ++i) {
        const std::size_t length = roster[i].size();
        if (IsNonHost(roster[i])) {
            nonHostsList.AppendFrom(roster, i, length - 1);  // a lone marker leaves ""
        } else {
            hostsList.AppendFrom(roster, i, length);
        }
    }
}

void Shuffle(std::uint32_t seed) {
    Settle();
    Generator& generator = ThreadGenerator();
    generator.Seed(seed);
    Stir(hostsList, generator);
    Stir(nonHostsList, generator);
}

void Pair() {
    Settle();
    intake::detail::ReleaseRosterIndex();  // the roster is the draw order from now on
    drawOrderPending = true;
    pairingLinesPending = true;
}

// The draw order pairs from the outside in; the player in the middle of an odd count gets
// the free round. Pairs beyond the number of hosts have no host.
std::size_t MatchCount() { return OrderSize() / 2; }

Match MatchAt(std::size_t k) {
    return {OrderAt(k), OrderAt(OrderSize() - 1 - k), k >= hostsList.Size()};
}

std::string_view FreeRoundPlayer() {
    const std::size_t size = OrderSize();
    return size % 2 == 1 ? OrderAt(size / 2) : std::string_view();
}

void DrawAndPair(const std::function<std::uint32_t()>& readSeed) {
    Split();
    const std::uint32_t seed = readSeed();
    Shuffle(seed);
    Pair();
}

const NameList& HostsList() { return hostsList; }

const NameList& NonHostsList() { return nonHostsList; }

const NameList& PairingLines() {
    SettlePairingLines();
    return pairingLines;
}

std::string PairingText() {
    SettlePairingLines();
    std::string text;
    text.reserve(pairingLines.ByteSize() + pairingLines.Size() * kLineBreak.size());
    for (std::size_t i = 0; i < pairingLines.Size(); ++i) {
        text.append(pairingLines[i]);
        text.append(kLineBreak);
    }
    return text;
}

}  // namespace vandrel::draw
