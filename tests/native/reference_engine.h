#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "generator.h"

// The engine's rules written out plainly, on vectors of strings, without indexes or
// shared buffers: the oracle that the tests and the fuzzers hold the engine to.
namespace vandrel::testing {

using Texts = std::vector<std::string>;

// Intake with the plain backward scan: each new entry is compared with every earlier
// one, and a repeated base name with every name already listed.
struct ReferenceIntake {
    Texts roster;
    Texts duplicates;

    static std::string Base(const std::string& entry) {
        return entry.size() > 1 && entry.back() == '*' ? entry.substr(0, entry.size() - 1) : entry;
    }

    void TakeLine(const std::string& entry) {
        if (entry.empty() || entry == "*") {
            return;
        }
        const std::string base = Base(entry);
        for (const std::string& earlier : roster) {
            if (Base(earlier) == base) {
                bool listed = false;
                for (const std::string& name : duplicates) {
                    listed = listed || name == base;
                }
                if (!listed) {
                    duplicates.push_back(base);
                }
            }
        }
        roster.push_back(entry);
    }
};

// The hosts (entries without a trailing '*') and the non-hosts (the others, each less its
// last byte, so that a lone '*' leaves an empty name), in roster order.
inline std::pair<Texts, Texts> ReferenceSplit(const Texts& roster) {
    Texts hosts;
    Texts nonHosts;
    for (const std::string& entry : roster) {
        if (!entry.empty() && entry.back() == '*') {
            nonHosts.push_back(entry.substr(0, entry.size() - 1));
        } else {
            hosts.push_back(entry);
        }
    }
    return {hosts, nonHosts};
}

// 1000 exchange attempts, each of two draws taken modulo the list's length; an empty list
// takes no draws.
inline void ReferenceStir(Texts& list, Generator& generator) {
    if (list.empty()) {
        return;
    }
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::size_t i = static_cast<std::size_t>(generator.Next()) % list.size();
        const std::size_t j = static_cast<std::size_t>(generator.Next()) % list.size();
        if (i != j) {
            std::swap(list[i], list[j]);
        }
    }
}

// The pairing lines for `roster` drawn with `seed`: the shuffled hosts, then the shuffled
// non-hosts, paired from the outside in, then the free round.
inline Texts ReferenceLines(const Texts& roster, std::uint32_t seed) {
    auto [hosts, nonHosts] = ReferenceSplit(roster);
    Generator generator(seed);
    ReferenceStir(hosts, generator);
    ReferenceStir(nonHosts, generator);
    Texts order = hosts;
    order.insert(order.end(), nonHosts.begin(), nonHosts.end());
    Texts lines;
    const std::size_t n = order.size();
    for (std::size_t k = 0; k < n / 2; ++k) {
        lines.push_back(order[k] + " vs. " + order[n - 1 - k] +
                        (k >= hosts.size() ? " (need a host)" : ""));
    }
    if (n % 2 == 1) {
        lines.push_back(order[n / 2] + " gets a free round.");
    }
    return lines;
}

}  // namespace vandrel::testing
