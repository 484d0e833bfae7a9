/*
 * Writes a whole tourney as one JSON document and reads such a document back into a History.
 * Reading starts at ReadTourneyFile, which decides by the "format" member whether the document is
 * a tourney file at all and then hands it to ReadTourney. That function parses everything into
 * locals, checks it against what the history already holds, and moves it into the history only
 * after the last check, so the order of its steps matters. Errors travel as plain texts, an empty
 * one meaning success. WriteTourney streams its output to a sink and pastes in rounds that are
 * already JSON.
 */
#include "io/tourney_file.h"

#include <cstddef>
#include <utility>

#include "io/json_round.h"
#include "io/json_writer.h"
#include "io/playoff_setup.h"
#include "io/renames.h"
#include "io/round_checks.h"

namespace vandrel::tourney {
namespace {

// WriteTourney writes this value and ReadTourneyFile demands it, so changing it makes files
// already written unreadable. The error text in ReadTourneyFile spells the value out again and has
// to change with it.
constexpr std::string_view kTourneyFormat = "vandrel-tourney";

// "points": {"win": 1, "draw": 0.5, "loss": 0, "free_round": 1}.
std::string ReadPoints(const Json& points, PointScheme& scheme) {
    const std::string wrong =
        "expected \"points\" as {\"win\", \"draw\", \"loss\", \"free_round\"}, each a "
        "whole or half number from 0 to " +
        std::to_string(kMostPoints);
    if (points.kind() != Json::Kind::kObject) {
        return wrong;
    }
    // Pairs each JSON key with the field it fills, so one loop can read and check all four in the
    // same way.
    const std::pair<std::string_view, Points*> members[] = {{"win", &scheme.win},
                                                            {"draw", &scheme.draw},
                                                            {"loss", &scheme.loss},
                                                            {"free_round", &scheme.freeRound}};
    // All four members are required. The loop stores each value as it goes, so a bad third member
    // leaves the first two already set in the scheme; the caller must drop the scheme on an error,
    // as ReadTourney does by returning with its local copy.
    for (const auto& [key, value] : members) {
        const Json member = points.Member(key);
        const std::optional<Points> read = !member.Absent() && member.kind() == Json::Kind::kNumber
                                               ? ParseGamePoints(member.Text())
                                               : std::nullopt;
        if (!read) {
            return wrong;
        }
        *value = *read;
    }
    return {};
}

// A positive whole JSON number, digits only.
std::optional<std::size_t> RoundNumber(const Json& value) {
    const std::string text =
        value.Absent() || value.kind() != Json::Kind::kNumber ? std::string() : value.Text();
    // The empty test comes first because front() needs at least one character. Nine digits at most
    // keep the result at or below 999,999,999, which fits even a 32-bit size_t. Refusing a leading
    // zero rules out both 0 itself and spellings such as 007, and the digit search rules out
    // signs, fractions and exponents.
    if (text.empty() || text.size() > 9 || text.front() == '0' ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    // Read digit by digit: std::stoul would bring its error path (a formatted message) into
    // the page's module for digits that were checked above.
    std::size_t number = 0;
    for (const char digit : text) {
        // For "12" the number goes from 0 to 1 and then to 1 * 10 + 2 = 12.
        number = number * 10 + static_cast<std::size_t>(digit - '0');
    }
    return number;
}

// Appends to the list as it goes, so after an error the list may hold the entries before the bad
// one. ReadTourney passes a local list and returns at once, which discards them.
std::string ReadRenames(const Json& renames, std::vector<Rename>& read) {
    const std::string wrong =
        "expected \"renames\" as [{\"from\": \"...\", \"to\": \"...\", \"before_round\": "
        "N}...]";
    if (renames.kind() != Json::Kind::kArray) {
        return wrong;
    }
    for (const Json rename : renames.Items()) {
        const Json from = rename.Member("from");
        const Json to = rename.Member("to");
        const std::optional<std::size_t> before = RoundNumber(rename.Member("before_round"));
        if (from.Absent() || to.Absent() || from.kind() != Json::Kind::kString ||
            to.kind() != Json::Kind::kString || !before) {
            return wrong;
        }
        read.push_back({from.Text(), to.Text(), *before});
    }
    return {};
}

std::string ReadTourney(const Json& root, History& history, std::string_view source) {
    const Json version = root.Member("version");
    const Json roster = root.Member("roster");
    const Json rounds = root.Member("rounds");
    const std::string versionText =
        version.Absent() || version.kind() != Json::Kind::kNumber ? std::string() : version.Text();
    // A version that is absent or no number gets the same answer as an unknown one. The check
    // stands before all others because the version decides below which members are looked at.
    if (versionText != "1" && versionText != "2" && versionText != "3") {
        return "a tourney file of a version this program does not know";
    }
    if (roster.Absent() || roster.kind() != Json::Kind::kArray || rounds.Absent() ||
        rounds.kind() != Json::Kind::kArray) {
        return "expected a tourney file with \"roster\": [...] and \"rounds\": [...]";
    }
    std::vector<std::string> names;
    for (const Json name : roster.Items()) {
        if (name.kind() != Json::Kind::kString) {
            return "expected the roster as a list of names";
        }
        names.push_back(name.Text());
    }
    // Version 1 knows no title, points or renames; version 3 adds the playoffs.
    const bool two = versionText != "1";
    std::optional<playoffs::Setup> setup;
    // A member that the file's version does not know is replaced by an absent Json, so it is
    // passed over without an error even if the file has it. The same pattern serves the title,
    // points and renames below.
    if (const Json member = versionText == "3" ? root.Member("playoffs") : Json();
        !member.Absent()) {
        if (std::string error = ReadPlayoffsObject(member, setup.emplace()); !error.empty()) {
            return error;
        }
    }
    // A null title is accepted like a missing one: neither is an error, and neither changes the
    // name the history has. Only a string replaces it at the end.
    const Json title = two ? root.Member("name") : Json();
    if (!title.Absent() && title.kind() != Json::Kind::kString &&
        title.kind() != Json::Kind::kNull) {
        return "expected \"name\" as a text";
    }
    std::optional<PointScheme> points;
    if (const Json member = two ? root.Member("points") : Json(); !member.Absent()) {
        if (std::string error = ReadPoints(member, points.emplace()); !error.empty()) {
            return error;
        }
    }
    // The schemes are compared only when both exist. A file without points is accepted after one
    // that has them, and the history then keeps the earlier scheme.
    if (points && history.points && *points != *history.points) {
        return "its points (" + FormatPointScheme(*points) + ") are not those of the tourney " +
               "file read before it (" + FormatPointScheme(*history.points) + ")";
    }
    std::vector<Rename> renames;
    if (const Json member = two ? root.Member("renames") : Json(); !member.Absent()) {
        if (std::string error = ReadRenames(member, renames); !error.empty()) {
            return error;
        }
    }
    // The rounds gather here and not in the history, so a fault in a later round cannot leave the
    // earlier ones behind. Only history.names grows during the loop, since the readings need their
    // names registered there.
    std::vector<EarlierRound> read(rounds.Count());
    NameFlags named;
    std::size_t k = 0;
    for (const Json round : rounds.Items()) {
        std::string error = ReadJsonRound(round, history.names, read[k]);
        if (error.empty()) {
            error = NamedTwice(read[k], history.names, named);
        }
        if (!error.empty()) {
            // Rounds are counted from 1 within this file, so the first one (k = 0) is reported as
            // "round 1: " and the fault.
            return "round " + std::to_string(k + 1) + ": " + error;
        }
        // The place is how later messages name this round, for example as round 1 of its source.
        // The number is the round's position in this file, not in the history, which may already
        // hold rounds from other files.
        read[k].place = "round " + std::to_string(k + 1) + " of " + Source(source);
        ++k;
    }
    if (std::string error = SameRoundTwice(read, history.rounds); !error.empty()) {
        return error;
    }
    if (std::string error = ApplyRenames(renames, history.names, read); !error.empty()) {
        return error;
    }
    // The file's playoffs and those its playoff rounds keep must be one.
    const std::optional<playoffs::Setup> before = history.playoffs;
    // KeepPlayoffs works on the history itself, first with the file's own setup and then with that
    // of each round until one disagrees. This is the one history member besides the names that is
    // touched before all checks are done, hence the copy taken above and put back on a
    // disagreement.
    std::string disagree = KeepPlayoffs(setup, history);
    for (std::size_t r = 0; r < read.size() && disagree.empty(); ++r) {
        disagree = KeepPlayoffs(read[r].setup, history);
    }
    if (!disagree.empty()) {
        history.playoffs = before;
        return disagree;
    }
    // No check follows from here on, so the file is taken over as a whole. The roster is replaced,
    // while rounds and renames are added behind those already there. The name and points are
    // replaced only if this file gives them.
    history.roster = std::move(names);
    history.tourneyFile = true;
    for (EarlierRound& round : read) {
        history.rounds.push_back(std::move(round));
    }
    if (!title.Absent() && title.kind() == Json::Kind::kString) {
        history.name = title.Text();
    }
    if (points) {
        history.points = points;
    }
    history.renames.insert(history.renames.end(), renames.begin(), renames.end());
    return {};
}

}  // namespace

// Writes all four keys every time, because ReadPoints refuses an object that lacks one.
std::string PointsObject(const PointScheme& points) {
    return "{\"win\": " + Decimal(points.win) + ", \"draw\": " + Decimal(points.draw) +
           ", \"loss\": " + Decimal(points.loss) +
           ", \"free_round\": " + Decimal(points.freeRound) + "}";
}

// The optional parts each bring their own trailing comma. That works because "rounds" is written
// every time and comes last, so a comma always has a member after it. A new member has to go
// before "rounds" or the commas must change.
void WriteTourney(const TourneyInfo& info, std::span<const std::string> roster,
                  std::span<const std::string> rounds, ByteSink& out) {
    out.Write("{\"format\": \"");
    out.Write(kTourneyFormat);
    out.Write("\", \"version\": 3,");
    if (!info.name.empty()) {
        out.Write("\n \"name\": ");
        WriteJsonString(info.name, out);
        out.Write(",");
    }
    out.Write("\n \"points\": " + PointsObject(info.points) + ",");
    if (info.playoffs.has_value()) {
        out.Write("\n \"playoffs\": " + PlayoffsObject(*info.playoffs) + ",");
    }
    out.Write("\n \"roster\": [");
    for (std::size_t i = 0; i < roster.size(); ++i) {
        // The separator goes before every item but the first, so two names give ["Ann", "Bob"] and
        // an empty roster gives [].
        out.Write(i == 0 ? "" : ", ");
        WriteJsonString(roster[i], out);
    }
    out.Write("],");
    if (!info.renames.empty()) {
        out.Write("\n \"renames\": [");
        for (std::size_t i = 0; i < info.renames.size(); ++i) {
            const Rename& rename = info.renames[i];
            out.Write(i == 0 ? "{\"from\": " : ",\n   {\"from\": ");
            WriteJsonString(rename.from, out);
            out.Write(", \"to\": ");
            WriteJsonString(rename.to, out);
            out.Write(", \"before_round\": " + std::to_string(rename.beforeRound) + "}");
        }
        out.Write("],");
    }
    out.Write("\n \"rounds\": [");
    for (std::size_t k = 0; k < rounds.size(); ++k) {
        std::string_view round = rounds[k];
        // A round's text ends with LF. Without this trimming the comma between two rounds would
        // stand on a line of its own instead of right after the closing brace. The text is
        // otherwise copied unescaped and unchecked, so it must already be one valid JSON value.
        while (round.ends_with('\n')) {
            round.remove_suffix(1);
        }
        out.Write(k == 0 ? "\n" : ",\n");
        out.Write(round);
    }
    out.Write("]}\n");
}

// The result has three cases: no value for a document that is something else, an empty text for
// success, and a message for an error. A caller must test for a value before it tests for an empty
// text.
std::optional<std::string> ReadTourneyFile(const Json& root, History& history,
                                           std::string_view source) {
    const Json format = root.Member("format");
    if (format.Absent()) {
        return std::nullopt;
    }
    // Once a "format" member exists, the document counts as a claimed tourney file. A wrong value
    // is therefore an error and not "no tourney file", which would invite the caller to try it as
    // another kind.
    if (format.kind() != Json::Kind::kString || format.Text() != kTourneyFormat) {
        return "expected \"format\": \"vandrel-tourney\"";
    }
    return ReadTourney(root, history, source);
}

}  // namespace vandrel::tourney
