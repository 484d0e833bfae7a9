#include "io/renames.h"

#include <algorithm>
#include <string_view>

#include "intake.h"
#include "messages.h"

namespace vandrel::tourney {
namespace {

std::string RenameText(const Rename& rename) {
    return "the rename of \"" + messages::ShownName(rename.from) + "\" to \"" +
           messages::ShownName(rename.to) + "\"";
}

// A name renamed away is never given back: then a rename finds nobody to rename when the
// renamed rounds are read again, and a file reads the same whether its rounds hold the
// names as played or as renamed.
std::string GivesBack(const Rename& rename, std::span<const Rename> earlier) {
    for (const Rename& before : earlier) {
        if (before.from == rename.to) {
            return RenameText(rename) + ": \"" + messages::ShownName(rename.to) +
                   "\" was renamed to \"" + messages::ShownName(before.to) + "\" before";
        }
    }
    return {};
}

// Whether `name` plays in `reading`.
bool Plays(const Reading& reading, NameRef name) {
    return name != kNoName && (reading.host == name || reading.guest == name);
}

// Whether the roster's `entry` ends in the host marker (a lone "*" is a name).
bool Marked(std::string_view entry) {
    return entry.size() > 1 && entry.ends_with(intake::kHostMarker);
}

std::string_view BaseOf(std::string_view entry) {
    return entry.substr(0, entry.size() - (Marked(entry) ? 1 : 0));
}

// Whether `name` is a player of `history`: on its roster or in one of its rounds.
bool InTourney(const History& history, std::string_view name) {
    const bool listed =
        std::any_of(history.roster.begin(), history.roster.end(),
                    [&](const std::string& entry) { return BaseOf(entry) == name; });
    const NameRef ref = history.names.Find(name);
    return listed ||
           std::any_of(
               history.rounds.begin(), history.rounds.end(), [&](const EarlierRound& round) {
                   return std::any_of(round.readings.begin(), round.readings.end(),
                                      [&](const Reading& reading) { return Plays(reading, ref); });
               });
}

}  // namespace

std::string ApplyRename(const Rename& rename, NameStore& names, std::span<EarlierRound> rounds) {
    const std::string what = RenameText(rename);
    if (rename.from.empty() || rename.to.empty() || rename.from == rename.to) {
        return what + " needs two different names";
    }
    if (rename.beforeRound == 0) {
        return what + " needs the round it comes before, from 1";
    }
    const std::size_t upTo = std::min(rename.beforeRound - 1, rounds.size());
    const NameRef from = names.Find(rename.from);
    const NameRef to = names.Find(rename.to);
    // A rename that finds nobody to rename changes nothing, so a file whose rounds were
    // renamed already reads the same again; one that does find the player must not make
    // two players one.
    bool found = false;
    for (std::size_t k = 0; k < upTo && !found; ++k) {
        found = std::any_of(rounds[k].readings.begin(), rounds[k].readings.end(),
                            [&](const Reading& reading) { return Plays(reading, from); });
    }
    for (std::size_t k = 0; k < upTo && found; ++k) {
        for (const Reading& reading : rounds[k].readings) {
            if (Plays(reading, to)) {
                return what + ": \"" + messages::ShownName(rename.to) +
                       "\" already plays in round " + std::to_string(k + 1);
            }
        }
    }
    const NameRef renamed = found ? names.Add(rename.to) : kNoName;
    for (std::size_t k = 0; k < upTo && found; ++k) {
        for (Reading& reading : rounds[k].readings) {
            for (NameRef* name : {&reading.host, &reading.guest}) {
                if (*name == from) {
                    *name = renamed;
                }
            }
        }
    }
    return {};
}

std::string RenamePlayer(History& history, const Rename& rename) {
    if (!rename.from.empty() && rename.from != rename.to && !InTourney(history, rename.from)) {
        return RenameText(rename) + ": \"" + messages::ShownName(rename.from) +
               "\" is not a player of the tourney";
    }
    std::string error = GivesBack(rename, history.renames);
    if (error.empty()) {
        error = ApplyRename(rename, history.names, history.rounds);
    }
    if (!error.empty()) {
        return error;
    }
    for (std::string& entry : history.roster) {
        if (BaseOf(entry) == rename.from) {
            entry =
                rename.to + (Marked(entry) ? std::string(1, intake::kHostMarker) : std::string());
        }
    }
    history.renames.push_back(rename);
    return {};
}

std::string ApplyRenames(std::span<const Rename> renames, NameStore& names,
                         std::span<EarlierRound> rounds) {
    for (std::size_t i = 0; i < renames.size(); ++i) {
        std::string error = GivesBack(renames[i], renames.first(i));
        if (error.empty()) {
            error = ApplyRename(renames[i], names, rounds);
        }
        if (!error.empty()) {
            return error;
        }
    }
    return {};
}

}  // namespace vandrel::tourney
