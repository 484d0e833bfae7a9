#include "past.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vandrel::tourney {
namespace {

using pairing::kNoVertex;
using pairing::Vertex;

class PastReader {
public:
    PastReader(std::span<const RosterPlayer> roster, const NameStore& names)
        : names_(names), met_(roster.size()) {
        namesOff_.Fit(names);
        past_.past.players.resize(roster.size());
        positions_.reserve(roster.size());
        for (std::size_t i = 0; i < roster.size(); ++i) {
            positions_.emplace(roster[i].name, static_cast<Vertex>(i));  // the first of doubles
        }
    }

    void Read(Record record) {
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
        return std::move(past_);
    }

private:
    Vertex Find(NameRef name) {
        const auto found = positions_.find(names_[name]);
        if (found == positions_.end()) {
            return kNoVertex;
        }
        past_.anyNameOnRoster = true;
        return found->second;
    }

    bool ReadsOnRoster(const Reading& reading) {
        const Vertex host = Find(reading.host);
        if (reading.guest == kNoName) {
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
        const Vertex host = positions_.at(names_[reading.host]);
        if (reading.guest == kNoName) {
            ++past_.past.players[host].freeRounds;
        } else if (!reading.needsHost) {
            ++past_.past.players[host].hosted;
            ++past_.past.players[positions_.at(names_[reading.guest])].guested;
        }
    }

    // A record that reads one way names the players who left. Of one that reads several
    // ways, only a name that every reading holds is surely a player's (the others may be
    // pieces of names that hold " vs. "), and none when some reading fits the roster.
    // Each name counts once; only the first few are kept by name, for the message.
    void CountNamesOff(Record record, std::size_t readingsOnRoster) {
        if (readingsOnRoster > 0 && record.size() > 1) {
            return;
        }
        for (const NameRef name : {record.front().host, record.front().guest}) {
            if (name == kNoName || namesOff_.Test(name) || positions_.contains(names_[name])) {
                continue;
            }
            const bool inEvery = std::all_of(record.begin(), record.end(), [&](const Reading& r) {
                return r.host == name || r.guest == name;
            });
            if (inEvery) {
                namesOff_.Set(name);
                if (past_.namesOffRoster.size() < messages::kItemsListed) {
                    past_.namesOffRoster.emplace_back(names_[name]);
                }
                ++past_.namesOffRosterCount;
            }
        }
    }

    const NameStore& names_;
    // By name, not by reference: the page's module holds this map's code already.
    std::unordered_map<std::string_view, Vertex> positions_;
    std::vector<std::vector<Vertex>> met_;
    NameFlags namesOff_;
    PastRounds past_;
};

}  // namespace

PastRounds ReadPast(std::span<const RosterPlayer> roster, const History& history) {
    PastReader reader(roster, history.names);
    for (const EarlierRound& round : history.rounds) {
        for (const Record record : round.Records()) {
            reader.Read(record);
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
    result.namesOffRosterCount = read.namesOffRosterCount;
    result.anyNameOnRoster = read.anyNameOnRoster;
    return result;
}

}  // namespace vandrel::tourney
