#include "draw.h"

#include <cstddef>
#include <string_view>

#include "generator.h"
#include "intake.h"
#include "roster_access.h"

namespace vandrel::draw {
namespace {

using detail::SettleDrawOrder;

constexpr int kExchangeAttempts = 1000;

// The draw's program-wide lists; the roster is intake's.
NameList hostsList;
NameList nonHostsList;
// Pair leaves the draw order to be written when first read: a front end that writes the
// matches itself never pays for the roster's rewrite (four bytes a name). Until then the
// draw order is read from the hosts list and the non-hosts list, and it is written before
// anything changes those lists or the roster.
bool drawOrderPending = false;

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

}  // namespace

namespace detail {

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

void DropDrawOrder() { drawOrderPending = false; }

}  // namespace detail

void Clear() {
    SettleDrawOrder();
    hostsList.Clear();
    nonHostsList.Clear();
}

void ClearAll() {
    drawOrderPending = false;
    Clear();
    intake::Clear();
}

void ReleaseAll() {
    ClearAll();
    hostsList.Release();
    nonHostsList.Release();
    intake::Release();
}

void Split() {
    SettleDrawOrder();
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
    SettleDrawOrder();
    Generator& generator = ThreadGenerator();
    generator.Seed(seed);
    Stir(hostsList, generator);
    Stir(nonHostsList, generator);
}

void Pair() {
    SettleDrawOrder();
    intake::detail::ReleaseRosterIndex();  // the roster is the draw order from now on
    drawOrderPending = true;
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

}  // namespace vandrel::draw
