#include "past.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vandrel::tourney {
namespace {

using pairing::kNoVertex;
using pairing::Vertex;

class PastReader {
public:
    explicit PastReader(std::span<const RosterPlayer> roster) : met_(roster.size()) {
        past_.past.standings.resize(roster.size());
        positions_.reserve(roster.size());
        for (std::size_t i = 0; i < roster.size(); ++i) {
            positions_.emplace(roster[i].name, static_cast<Vertex>(i));  // the first of doubles
        }
    }

    void Read(const Record& record) {
        const Reading* only = nullptr;
        std::size_t onRoster = 0;
        for (const Reading& reading : record) {
            if (ReadsOnRoster(reading)) {
                ++onRoster;
                only = &reading;
            }
        }
        // A line of several readings counts towards hosting and free rounds only when one
        // reading alone fits the roster; every reading that fits is kept apart, though,
        // since any of them may be the pair that met.
        if (onRoster == 1) {
            Count(*only);
        }
        CountNamesOff(record, onRoster);
    }

    PastRounds Finish() {
        for (std::vector<Vertex>& list : met_) {
            std::sort(list.begin(), list.end());
            list.erase(std::unique(list.begin(), list.end()), list.end());
        }
        past_.past.met = std::move(met_);
        past_.namesOffRoster = std::move(namesOffInOrder_);
        return std::move(past_);
    }

private:
    Vertex Find(std::string_view name) {
        const auto found = positions_.find(name);
        if (found == positions_.end()) {
            return kNoVertex;
        }
        past_.anyNameOnRoster = true;
        return found->second;
    }

    bool ReadsOnRoster(const Reading& reading) {
        const Vertex host = Find(reading.host);
        if (reading.guest.empty()) {
            return host != kNoVertex;
        }
        const Vertex guest = Find(reading.guest);
        if (host == kNoVertex || guest == kNoVertex) {
            return false;
        }
        if (host != guest) {
            met_[host].push_back(guest);
            met_[guest].push_back(host);
        }
        return true;
    }

    void Count(const Reading& reading) {
        const Vertex host = positions_.at(reading.host);
        if (reading.guest.empty()) {
            ++past_.past.standings[host].freeRounds;
        } else if (!reading.needsHost) {
            ++past_.past.standings[host].hosted;
            ++past_.past.standings[positions_.at(reading.guest)].guested;
        }
    }

    // A record that reads one way names the players who left. Of one that reads several
    // ways, only a name that every reading holds is surely a player's (the others may be
    // pieces of names that hold " vs. "), and none when some reading fits the roster.
    void CountNamesOff(const Record& record, std::size_t readingsOnRoster) {
        if (readingsOnRoster > 0 && record.size() > 1) {
            return;
        }
        for (const std::string* name : NamesOf(record.front())) {
            if (positions_.contains(*name)) {
                continue;
            }
            const bool inEvery = std::all_of(record.begin(), record.end(), [&](const Reading& r) {
                return r.host == *name || (!r.guest.empty() && r.guest == *name);
            });
            if (inEvery && namesOff_.insert(*name).second) {
                namesOffInOrder_.push_back(*name);
            }
        }
    }

    static std::vector<const std::string*> NamesOf(const Reading& reading) {
        if (reading.guest.empty()) {
            return {&reading.host};
        }
        return {&reading.host, &reading.guest};
    }

    std::unordered_map<std::string_view, Vertex> positions_;
    std::vector<std::vector<Vertex>> met_;
    std::unordered_set<std::string_view> namesOff_;
    std::vector<std::string> namesOffInOrder_;
    PastRounds past_;
};

}  // namespace

PastRounds ReadPast(std::span<const RosterPlayer> roster, const History& history) {
    PastReader reader(roster);
    for (const EarlierRound& round : history.rounds) {
        for (const Record& record : round.records) {
            if (!record.empty()) {
                reader.Read(record);
            }
        }
    }
    return reader.Finish();
}

NextRoundResult NextRound(std::span<const RosterPlayer> roster, const History& history,
                          std::uint32_t seed, bool allowRepeats) {
    pairing::RoundRules rules;
    rules.allowRepeats = allowRepeats;
    return NextRound(roster, history, seed, rules);
}

NextRoundResult NextRound(std::span<const RosterPlayer> roster, const History& history,
                          std::uint32_t seed, const pairing::RoundRules& rules) {
    PastRounds read = ReadPast(roster, history);
    std::vector<bool> canHost(roster.size());
    for (std::size_t i = 0; i < roster.size(); ++i) {
        canHost[i] = roster[i].canHost;
    }
    pairing::NextRoundResult next = pairing::NextRound(canHost, std::move(read.past), seed, rules);
    NextRoundResult result;
    result.found = next.found;
    result.round = std::move(next.round);
    result.extraNeedHost = next.extraNeedHost;
    result.namesOffRoster = std::move(read.namesOffRoster);
    result.anyNameOnRoster = read.anyNameOnRoster;
    return result;
}

}  // namespace vandrel::tourney
