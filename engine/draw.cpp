#include "draw.h"

#include <cstddef>
#include <string_view>

#include "generator.h"
#include "intake.h"
#include "roster_access.h"

namespace vandrel::draw {
namespace {

constexpr std::string_view kVersus = " vs. ";
constexpr std::string_view kNeedHost = " (need a host)";
constexpr std::string_view kFreeRound = " gets a free round.";
constexpr std::string_view kLineBreak = "\r\n";
constexpr int kExchangeAttempts = 1000;

// Program-wide state of Part 1.2.
NameList hostsList;
NameList nonHostsList;
NameList pairingLines;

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

void Clear() {
    hostsList.Clear();
    nonHostsList.Clear();
    pairingLines.Clear();
}

void Split() {
    const NameList& roster = intake::Roster();
    std::size_t nonHosts = 0;
    std::size_t nonHostBytes = 0;
    for (std::size_t i = 0; i < roster.Size(); ++i) {
        const std::string_view entry = roster[i];
        if (!entry.empty() && entry.back() == intake::kHostMarker) {
            ++nonHosts;
            nonHostBytes += entry.size();
        }
    }
    // Room for both lists at once: a host keeps every byte, a non-host loses one.
    hostsList.Reserve(roster.Size() - nonHosts, roster.ByteSize() - nonHostBytes);
    nonHostsList.Reserve(nonHosts, nonHostBytes - nonHosts);
    for (std::size_t i = 0; i < roster.Size(); ++i) {
        std::string_view entry = roster[i];
        if (!entry.empty() && entry.back() == intake::kHostMarker) {
            entry.remove_suffix(1);  // Whatever the length: a lone marker leaves "".
            nonHostsList.Append(entry);
        } else {
            hostsList.Append(entry);
        }
    }
}

void Shuffle(std::uint32_t seed) {
    Generator& generator = ThreadGenerator();
    generator.Seed(seed);
    Stir(hostsList, generator);
    Stir(nonHostsList, generator);
}

void Pair() {
    // Step 4: the roster becomes the draw order.
    const std::size_t hosts = hostsList.Size();
    NameList& order = intake::detail::RosterForRewrite();
    order.Clear();
    order.Reserve(hostsList.Size() + nonHostsList.Size(),
                  hostsList.ByteSize() + nonHostsList.ByteSize());
    for (std::size_t i = 0; i < hostsList.Size(); ++i) {
        order.Append(hostsList[i]);
    }
    for (std::size_t i = 0; i < nonHostsList.Size(); ++i) {
        order.Append(nonHostsList[i]);
    }

    // Steps 5 and 6: pairs from the outside in, then the free round.
    const std::size_t n = order.Size();
    const std::size_t pairs = n / 2;
    const std::size_t flagged = pairs > hosts ? pairs - hosts : 0;
    const bool odd = n % 2 == 1;
    pairingLines.Reserve(pairs + (odd ? 1 : 0), order.ByteSize() + pairs * kVersus.size() +
                                                    flagged * kNeedHost.size() +
                                                    (odd ? kFreeRound.size() : 0));
    std::string line;
    for (std::size_t k = 0; k < pairs; ++k) {
        line.assign(order[k]);
        line.append(kVersus);
        line.append(order[n - 1 - k]);
        if (k >= hosts) {
            line.append(kNeedHost);
        }
        pairingLines.Append(line);
    }
    if (odd) {
        line.assign(order[pairs]);
        line.append(kFreeRound);
        pairingLines.Append(line);
    }
}

void DrawAndPair(const std::function<std::uint32_t()>& readSeed) {
    Split();
    const std::uint32_t seed = readSeed();
    Shuffle(seed);
    Pair();
}

const NameList& HostsList() { return hostsList; }

const NameList& NonHostsList() { return nonHostsList; }

const NameList& PairingLines() { return pairingLines; }

std::string PairingText() {
    std::string text;
    text.reserve(pairingLines.ByteSize() + pairingLines.Size() * kLineBreak.size());
    for (std::size_t i = 0; i < pairingLines.Size(); ++i) {
        text.append(pairingLines[i]);
        text.append(kLineBreak);
    }
    return text;
}

}  // namespace vandrel::draw
