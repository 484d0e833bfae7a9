// The page's way into the tourney layer. The page's script keeps the tourney (the roster
// text, each round as the json that WriteRound writes, and the tourney's info) and copies
// texts in; these functions draw a round, read an opened file, set a result, rename a
// player, write the standings or the tourney file, and leave their texts in result slots
// that the script reads. The script reads no file itself and knows no number of this
// file by heart: vandrel_contract gives it the outcomes, the slots and the seed limit.
//
// The tourney's info travels as NUL-separated fields: the name, the points as --points
// takes them ("1,0.5,0,1"), then three fields per rename (from, to, the round it comes
// before).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "formats.h"
#include "generate.h"
#include "history.h"
#include "io/round_checks.h"
#include "io/tourney_file.h"
#include "line_splitter.h"
#include "messages.h"
#include "points.h"
#include "standings.h"

namespace {

using namespace vandrel::tourney;

// What a call did.
enum Outcome : int {
    kDone = 0,           // a round was drawn, or a file read
    kTooFewNames = 1,    // the message slot says why
    kDuplicates = 2,     // the message slot holds the duplicate report
    kNoRoundAvoids = 3,  // the message slot says what the best round would repeat
    kUnreadable = 4,     // the file (or an earlier round) holds no rounds: the message says why
    kRefused = 5,        // a rename or a result the tourney cannot take: the message says why
    kTooLarge = 6,       // the roster is too large for the engine's lists or the memory
};

// The texts a call leaves for the script, by slot.
enum Slot : int {
    kMessage = 0,  // a refusal, or what is wrong with a file
    kText = 1,     // the round's pairing lines, LF-ended (rounds of a file: NUL-separated)
    kJson = 2,     // the round as json (rounds of a file: NUL-separated)
    kWarning = 3,  // names holding blanks or control characters; what an opened round breaks
    kNotice = 4,   // earlier names left out, repeats allowed
    kSeeds = 5,    // an opened file's seeds, NUL-separated, empty where the file gives none
    kRoster = 6,   // an opened tourney file's players, one a line; else empty
    kKind = 7,     // an opened file: "tourney" (it replaces the tourney) or "round"
    kSameAs = 8,   // an opened round: which round of the tourney it repeats exactly, or empty
    kInfo = 9,     // an opened tourney file's info, or a renamed tourney's (fields above)
    kSlotCount = 10,
};

// The formats vandrel_convert writes, by number.
enum ConvertFormat : int { kTextFormat = 0, kCsvFormat = 1 };

// What the page asks of a draw besides the roster, the earlier rounds and the seed, as bits.
enum DrawOption : int { kAllowRepeats = 1, kAllowNeedHost = 2, kByScore = 4 };

constexpr std::string_view kTourneyKind = "tourney";
constexpr std::string_view kRoundKind = "round";

std::array<std::string, kSlotCount> slots;

// Rounds travel between the script and here as texts separated by NUL bytes, which no
// json round holds: its writer escapes control characters.
constexpr char kSeparator = '\0';

// A name and a number of the contract.
struct Named {
    std::string_view name;
    long long value;
};

// {"name": value, ...}: written by a loop over tables, which takes the module fewer bytes
// than a concatenation per entry.
std::string Object(std::initializer_list<Named> entries) {
    std::string json = "{";
    for (const Named& entry : entries) {
        json.append(json.size() > 1 ? ", \"" : "\"").append(entry.name).append("\": ");
        json.append(std::to_string(entry.value));
    }
    return json + "}";
}

// What the script reads once, as json: every number and name above that it needs.
std::string Contract() {
    return "{\"outcomes\": " +
           Object({{"done", kDone},
                   {"tooFewNames", kTooFewNames},
                   {"duplicates", kDuplicates},
                   {"noRoundAvoids", kNoRoundAvoids},
                   {"unreadable", kUnreadable},
                   {"refused", kRefused},
                   {"tooLarge", kTooLarge}}) +
           ", \"slots\": " +
           Object({{"message", kMessage},
                   {"text", kText},
                   {"json", kJson},
                   {"warning", kWarning},
                   {"notice", kNotice},
                   {"seeds", kSeeds},
                   {"roster", kRoster},
                   {"kind", kKind},
                   {"sameAs", kSameAs},
                   {"info", kInfo}}) +
           ", \"formats\": " + Object({{"text", kTextFormat}, {"csv", kCsvFormat}}) +
           ", \"options\": " +
           Object({{"allowRepeats", kAllowRepeats},
                   {"allowNeedHost", kAllowNeedHost},
                   {"byScore", kByScore}}) +
           ", \"tourneyKind\": \"" + std::string(kTourneyKind) + "\", \"outOfMemory\": \"" +
           std::string(messages::kOutOfMemory) + "\", \"generateFirst\": \"" +
           std::string(messages::kGenerateFirst) + "\", \"maxSeed\": " + std::to_string(kMaxSeed) +
           "}";
}

std::string Written(Format format, const Pairings& round) {
    StringSink sink;
    WriteRound(format, round, "\n", sink);
    return std::move(sink.text);
}

template <class Each>
void ForEachRound(std::string_view rounds, Each&& each) {
    while (!rounds.empty()) {
        const std::size_t end = std::min(rounds.find(kSeparator), rounds.size());
        each(rounds.substr(0, end));
        rounds.remove_prefix(std::min(end + 1, rounds.size()));
    }
}

// Reads each of the NUL-separated round texts into `history`; "" or what is wrong.
std::string ReadEarlier(std::string_view rounds, History& history) {
    std::size_t number = 1;
    std::string error;
    ForEachRound(rounds, [&](std::string_view round) {
        if (error.empty()) {
            if (std::string fault = ReadRounds(round, history, "round " + std::to_string(number));
                !fault.empty()) {
                error = "round " + std::to_string(number) + ": " + fault;
            }
        }
        ++number;
    });
    return error;
}

Outcome OutcomeOf(Refusal refusal) {
    switch (refusal) {
        case Refusal::kNone:
            return kDone;
        case Refusal::kTooFewNames:
            return kTooFewNames;
        case Refusal::kDuplicates:
            return kDuplicates;
        case Refusal::kNoRoundAvoids:
            return kNoRoundAvoids;
        case Refusal::kNoResults:
            return kRefused;
        case Refusal::kTooLarge:
        case Refusal::kOutOfMemory:
            return kTooLarge;
    }
    return kTooLarge;
}

// The module is built without exception handling, which would weigh on the page: an
// allocation that fails stops it. So a draw first asks the allocator, which answers with
// null rather than stopping, for one block as large as the most the draw holds at once:
// the roster's lists and index, the round, and its text and json, each grown by doubling,
// with a margin. Should the estimate fall short, the module stops and the page starts a
// fresh one (web/vandrel.js); -fexceptions would cost the packed module 12 KB (+13%).
constexpr std::size_t kDrawBytesPerRosterByte = 8;
constexpr std::size_t kDrawBytesPerLine = 192;
constexpr std::size_t kDrawBytesPerEarlierByte = 4;

bool RoomToDraw(std::string_view roster, std::string_view earlierRounds) {
    const auto lines = static_cast<std::size_t>(std::count(roster.begin(), roster.end(), '\n')) + 1;
    const std::uint64_t bytes = std::uint64_t{roster.size()} * kDrawBytesPerRosterByte +
                                std::uint64_t{lines} * kDrawBytesPerLine +
                                std::uint64_t{earlierRounds.size()} * kDrawBytesPerEarlierByte;
    if (bytes > SIZE_MAX / 2) {
        return false;
    }
    void* block = std::malloc(static_cast<std::size_t>(bytes));
    std::free(block);
    return block != nullptr;
}

// The info fields, NUL-separated: the name, the points, and from, to, round per rename.
std::string InfoText(const TourneyInfo& info) {
    std::string text = info.name;
    text.append(1, kSeparator).append(FormatPointScheme(info.points));
    for (const Rename& rename : info.renames) {
        for (const std::string& field :
             {rename.from, rename.to, std::to_string(rename.beforeRound)}) {
            text.append(1, kSeparator).append(field);
        }
    }
    return text;
}

// The info fields back; points that do not read are the default ones.
TourneyInfo ParseInfo(std::string_view text) {
    std::vector<std::string> fields;
    ForEachRound(text, [&](std::string_view field) { fields.emplace_back(field); });
    TourneyInfo info;
    if (!fields.empty()) {
        info.name = fields[0];
    }
    if (fields.size() > 1) {
        info.points = ParsePointScheme(fields[1]).value_or(PointScheme{});
    }
    for (std::size_t k = 2; k + 2 < fields.size(); k += 3) {
        std::size_t before = 0;
        std::from_chars(fields[k + 2].data(), fields[k + 2].data() + fields[k + 2].size(), before);
        info.renames.push_back({fields[k], fields[k + 1], before});
    }
    return info;
}

// The roster's lines but those of the players in `sitOut` (NUL-separated base names), who
// sit this round out.
std::string Playing(std::string_view roster, std::string_view sitOut) {
    std::vector<std::string_view> away;
    ForEachRound(sitOut, [&](std::string_view name) { away.push_back(name); });
    if (away.empty()) {
        return std::string(roster);
    }
    std::string playing;
    LineCursor cursor(roster);
    for (std::string_view line; cursor.Next(line);) {
        if (std::find(away.begin(), away.end(), BaseName(line)) == away.end()) {
            playing.append(line).append("\n");
        }
    }
    return playing;
}

Outcome GenerateRound(std::string_view roster, std::string_view earlierRounds,
                      std::string_view sitOut, std::string_view info, std::uint32_t seed,
                      int options) {
    slots = {};
    if (!RoomToDraw(roster, earlierRounds)) {
        slots[kMessage] = messages::kOutOfMemory;
        return kTooLarge;
    }
    History history;
    if (std::string error = ReadEarlier(earlierRounds, history); !error.empty()) {
        slots[kMessage] = std::move(error);
        return kUnreadable;
    }
    const std::string playing = Playing(roster, sitOut);
    const Generated generated = Generate(
        TextLines(playing), [seed] { return seed; },
        Earlier{&history, (options & kAllowRepeats) != 0, (options & kAllowNeedHost) != 0,
                (options & kByScore) != 0 ? PairBy::kScore : PairBy::kRandom,
                ParseInfo(info).points, messages::kPageWaysOut});
    slots[kWarning] = generated.warning;
    slots[kNotice] = generated.notice;
    if (generated.refusal != Refusal::kNone) {
        slots[kMessage] = generated.message.text;
        return OutcomeOf(generated.refusal);
    }
    slots[kText] = Written(Format::kText, generated.pairings);
    slots[kJson] = Written(Format::kJson, generated.pairings);
    return kDone;
}

// Whether each player of the roster text can host, by base name.
class HostList {
public:
    explicit HostList(std::string_view roster) {
        LineCursor cursor(roster);
        for (std::string_view line; cursor.Next(line);) {
            if (line.empty() || line == "*") {
                continue;
            }
            const bool marked = line.back() == '*';
            players_.emplace_back(line.substr(0, line.size() - (marked ? 1 : 0)), !marked);
        }
        std::sort(players_.begin(), players_.end());
    }

    // Whether `name` can host; none when the name is not on the list.
    [[nodiscard]] std::optional<bool> CanHost(std::string_view name) const {
        const auto found = std::lower_bound(players_.begin(), players_.end(),
                                            std::pair<std::string_view, bool>(name, false));
        if (found == players_.end() || found->first != name) {
            return std::nullopt;
        }
        return found->second;
    }

    [[nodiscard]] bool Lists(std::string_view name) const { return CanHost(name).has_value(); }

private:
    std::vector<std::pair<std::string_view, bool>> players_;
};

// A text line may read several ways when a name holds " vs. " or ends like a mark: "Ann
// vs. Bob (need a host)" reads as a pair that needs a host, and as Ann against "Bob (need
// a host)". Each record keeps the one reading whose names are all on the list, when there
// is exactly one.
void Resolve(EarlierRound& round, const NameStore& names, const HostList& list) {
    const auto listed = [&](NameRef name) { return name == kNoName || list.Lists(names[name]); };
    std::vector<Reading> resolved;
    for (const Record record : round.Records()) {
        std::size_t fits = 0;
        Reading fitting;
        for (const Reading& reading : record) {
            if (listed(reading.host) && listed(reading.guest)) {
                fitting = reading;
                ++fits;
            }
        }
        if (record.size() > 1 && fits == 1) {
            fitting.sameRecord = false;
            resolved.push_back(fitting);
        } else {
            resolved.insert(resolved.end(), record.begin(), record.end());
        }
    }
    round.readings = std::move(resolved);
}

// The line of the first record of `round` that reads more than one way, or 0.
std::size_t AmbiguousRecord(const EarlierRound& round) {
    std::size_t line = 1;
    for (const Record record : round.Records()) {
        if (record.size() != 1) {
            return line;
        }
        ++line;
    }
    return 0;
}

// An earlier round as a round of the page: its pairs in the order read, the free round.
Pairings AsPairings(const EarlierRound& round, const NameStore& names) {
    std::vector<Match> matches;
    std::vector<Result> results;
    std::string_view free;
    std::size_t players = 0;
    for (const Record record : round.Records()) {
        const Reading& reading = record.front();
        if (reading.guest == kNoName) {
            free = names[reading.host];
            ++players;
        } else {
            matches.push_back({names[reading.host], names[reading.guest], reading.needsHost});
            results.push_back(reading.result);
            players += 2;
        }
    }
    Pairings pairings(std::move(matches), free, round.seed.value_or(0), players);
    pairings.SetResults(std::move(results));
    return pairings;
}

// A round as json for the page to keep. A round whose file gave no seed is kept without
// one, so that it is read back as it was opened: a round without a seed may repeat the
// pairs of another, a round with one may not.
std::string JsonOf(const Pairings& pairings, bool seedKnown) {
    std::string json = Written(Format::kJson, pairings);
    if (!seedKnown) {
        const std::size_t seed = json.find("\"seed\": ");
        const std::size_t lineStart = json.rfind('\n', seed) + 1;
        json.erase(lineStart, json.find('\n', seed) + 1 - lineStart);
    }
    return json;
}

// The round's pairs in one order, to tell whether two rounds pair alike: each pair as one
// text that tells it apart (the lengths of the names, the names, the result) and whether
// it needs a host. Pairs of a text and a flag, as HostList sorts them: the module holds
// that sort once.
std::vector<std::pair<std::string_view, bool>> Sorted(const EarlierRound& round,
                                                      const NameStore& names,
                                                      std::vector<std::string>& keys) {
    keys.clear();
    std::vector<std::pair<std::string_view, bool>> pairs;
    for (const Record record : round.Records()) {
        const Reading& reading = record.front();
        const std::string_view host = names[reading.host];
        const std::string_view guest = names[reading.guest];
        keys.push_back(std::to_string(host.size()) + ":" + std::to_string(guest.size()) + ":" +
                       std::string(host) + std::string(guest) +
                       static_cast<char>('0' + static_cast<int>(reading.result)));
    }
    std::size_t k = 0;
    for (const Record record : round.Records()) {
        pairs.emplace_back(keys[k++], record.front().needsHost);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// The number of the earlier round that pairs exactly as `round`, a round of `opened`, or 0.
std::size_t SameRound(const EarlierRound& round, const History& opened, const History& earlier) {
    std::vector<std::string> keys;
    std::vector<std::string> earlierKeys;
    const auto pairs = Sorted(round, opened.names, keys);
    for (std::size_t k = 0; k < earlier.rounds.size(); ++k) {
        if (Sorted(earlier.rounds[k], earlier.names, earlierKeys) == pairs) {
            return k + 1;
        }
    }
    return 0;
}

// What an opened round breaks against the list of players: names not on it, and pairs
// whose host cannot host or whose "(need a host)" mark does not fit the list. One line
// each, empty when nothing.
std::string RoundWarning(const EarlierRound& round, const NameStore& names, const HostList& list) {
    std::vector<std::string> unknown;
    std::vector<std::string> broken;
    const auto canHost = [&](std::string_view name) {
        const std::optional<bool> can = list.CanHost(name);
        if (!can && std::find(unknown.begin(), unknown.end(), name) == unknown.end()) {
            unknown.emplace_back(name);
        }
        return can;
    };
    for (const Record record : round.Records()) {
        const Reading& pair = record.front();
        const std::optional<bool> host = canHost(names[pair.host]);
        if (pair.guest == kNoName) {
            continue;
        }
        const std::optional<bool> guest = canHost(names[pair.guest]);
        if (host && guest && (pair.needsHost ? *host || *guest : !*host)) {
            broken.push_back(PairingLine(names[pair.host], names[pair.guest], false));
        }
    }
    std::string warning;
    if (!unknown.empty()) {
        warning = messages::NotOnList(unknown);
    }
    if (!broken.empty()) {
        warning += (warning.empty() ? "" : "\n") + messages::BreaksHostRule(broken);
    }
    return warning;
}

// "" or why an opened file cannot join the tourney.
std::string Unfit(const History& opened) {
    if (std::string error = NoPairsIn(opened.rounds); !error.empty()) {
        return error;
    }
    for (std::size_t k = 0; k < opened.rounds.size(); ++k) {
        const EarlierRound& round = opened.rounds[k];
        const std::string where =
            opened.rounds.size() == 1 ? "" : "round " + std::to_string(k + 1) + ": ";
        if (const std::size_t line = AmbiguousRecord(round); line != 0) {
            return where + "line " + std::to_string(line) +
                   " reads more than one way (a name holds \" vs. \"): open the "
                   "round as csv or json, which are exact";
        }
    }
    return {};
}

// Reads an opened file: a tourney file, or a round as the command line writes it. Each
// round becomes a page round with its seed when the file gives it. A round is checked
// against the Players text `roster` and the tourney's NUL-separated `earlierRounds`.
Outcome OpenRounds(std::string_view file, std::string_view roster, std::string_view earlierRounds) {
    slots = {};
    History opened;
    if (std::string error = ReadRounds(file, opened); !error.empty()) {
        slots[kMessage] = std::move(error);
        return kUnreadable;
    }
    const HostList list(roster);
    for (EarlierRound& round : opened.rounds) {
        Resolve(round, opened.names, list);
    }
    if (std::string error = Unfit(opened); !error.empty()) {
        slots[kMessage] = std::move(error);
        return kUnreadable;
    }
    for (std::size_t k = 0; k < opened.rounds.size(); ++k) {
        const EarlierRound& round = opened.rounds[k];
        const std::string_view separator(&kSeparator, k == 0 ? 0 : 1);
        const Pairings pairings = AsPairings(round, opened.names);
        slots[kText].append(separator).append(Written(Format::kText, pairings));
        slots[kJson].append(separator).append(JsonOf(pairings, round.seed.has_value()));
        slots[kSeeds].append(separator).append(round.seed ? std::to_string(*round.seed) : "");
    }
    if (opened.tourneyFile) {
        slots[kKind] = kTourneyKind;
        for (const std::string& name : opened.roster) {
            slots[kRoster].append(slots[kRoster].empty() ? "" : "\n").append(name);
        }
        slots[kInfo] = InfoText(
            {opened.name, opened.points.value_or(PointScheme{}), opened.renames, opened.playoffs});
        return kDone;
    }
    slots[kKind] = kRoundKind;
    History earlier;
    if (ReadEarlier(earlierRounds, earlier).empty()) {
        if (const std::size_t same = SameRound(opened.rounds.front(), opened, earlier); same != 0) {
            slots[kSameAs] = messages::SameAsRound(same);
        }
        // A round that carries the seed of one with the same pairs is that round again,
        // which the tourney cannot count twice.
        if (std::string error = ReadRounds(file, earlier, "this round"); !error.empty()) {
            slots = {};
            slots[kMessage] = std::move(error);
            return kUnreadable;
        }
    }
    slots[kWarning] = RoundWarning(opened.rounds.front(), opened.names, list);
    return kDone;
}

// One round json, as the page stores it, written in `format` (csv records end with CR LF,
// text and json lines with LF).
Outcome ConvertRound(std::string_view json, Format format) {
    slots = {};
    History history;
    if (std::string error = ReadRounds(json, history);
        !error.empty() || history.rounds.size() != 1) {
        slots[kMessage] = error.empty() ? "not one round" : error;
        return kUnreadable;
    }
    slots[kText] = Written(format, AsPairings(history.rounds.front(), history.names));
    return kDone;
}

// The tourney file: the players of the roster as typed (empty and lone-marker lines
// left out, as the roster leaves them out), the info and the NUL-separated round jsons.
void SaveTourney(std::string_view roster, std::string_view rounds, std::string_view info) {
    slots = {};
    std::vector<std::string> jsons;
    ForEachRound(rounds, [&](std::string_view round) { jsons.emplace_back(round); });
    StringSink sink;
    WriteTourney(ParseInfo(info), RosterEntries(roster), jsons, sink);
    slots[kText] = std::move(sink.text);
}

// The standings of the rounds over the roster, as json, and what to know about them.
Outcome WriteStandingsOf(std::string_view roster, std::string_view rounds, std::string_view info) {
    slots = {};
    History history;
    if (std::string error = ReadEarlier(rounds, history); !error.empty()) {
        slots[kMessage] = std::move(error);
        return kUnreadable;
    }
    const std::vector<std::string> entries = RosterEntries(roster);
    const Standings standings =
        ComputeStandings(history, std::span<const std::string>(entries), ParseInfo(info).points);
    StringSink sink;
    WriteStandings(Format::kJson, standings, "\n", sink);
    slots[kJson] = std::move(sink.text);
    for (const std::string& notice : StandingsNotices(history, standings)) {
        slots[kNotice].append(slots[kNotice].empty() ? "" : "\n").append(notice);
    }
    return kDone;
}

// The stored round `json` with the result of its pair `pair` (from 0) set to `word`
// ("host", "guest", "draw", or "" for none), as json and as text.
Outcome SetResult(std::string_view json, std::size_t pair, std::string_view word) {
    slots = {};
    History history;
    const std::optional<Result> result = ParseResult(word);
    if (std::string error = ReadRounds(json, history);
        !error.empty() || history.rounds.size() != 1 || !result) {
        slots[kMessage] = error.empty() ? "not one round and a result" : error;
        return kUnreadable;
    }
    const EarlierRound& round = history.rounds.front();
    Pairings pairings = AsPairings(round, history.names);
    if (pair >= pairings.MatchCount()) {
        slots[kMessage] = "no such pair";
        return kRefused;
    }
    std::vector<Result> results;
    for (std::size_t k = 0; k < pairings.MatchCount(); ++k) {
        results.push_back(k == pair ? *result : pairings.ResultAt(k));
    }
    pairings.SetResults(std::move(results));
    slots[kJson] = JsonOf(pairings, round.seed.has_value());
    slots[kText] = Written(Format::kText, pairings);
    return kDone;
}

// Renames `from` to `to` in the roster and every round so far, recorded among the info's
// renames: the new roster (one entry a line), the NUL-separated round jsons and the info.
Outcome RenameInTourney(std::string_view roster, std::string_view rounds, std::string_view info,
                        std::string_view from, std::string_view to) {
    slots = {};
    History history;
    if (std::string error = ReadEarlier(rounds, history); !error.empty()) {
        slots[kMessage] = std::move(error);
        return kUnreadable;
    }
    TourneyInfo tourney = ParseInfo(info);
    history.roster = RosterEntries(roster);
    history.renames = tourney.renames;
    const Rename rename{std::string(from), std::string(to), history.rounds.size() + 1};
    if (std::string error = RenamePlayer(history, rename); !error.empty()) {
        slots[kMessage] = std::move(error);
        return kRefused;
    }
    tourney.renames = history.renames;
    for (std::size_t k = 0; k < history.rounds.size(); ++k) {
        const EarlierRound& round = history.rounds[k];
        const std::string_view separator(&kSeparator, k == 0 ? 0 : 1);
        const Pairings pairings = AsPairings(round, history.names);
        slots[kJson].append(separator).append(JsonOf(pairings, round.seed.has_value()));
        slots[kText].append(separator).append(Written(Format::kText, pairings));
    }
    for (const std::string& entry : history.roster) {
        slots[kRoster].append(slots[kRoster].empty() ? "" : "\n").append(entry);
    }
    slots[kInfo] = InfoText(tourney);
    return kDone;
}

std::string_view Bytes(const char* data, std::size_t size) { return {data, size}; }

const std::string contract = Contract();

}  // namespace

extern "C" {

// The contract above, as json, for the script to read before any call.
EMSCRIPTEN_KEEPALIVE const char* vandrel_contract_data() { return contract.data(); }

EMSCRIPTEN_KEEPALIVE std::size_t vandrel_contract_size() { return contract.size(); }

// Draws a round of the roster (`roster`, UTF-8) but the NUL-separated players of `sitOut`
// with `seed`: round 1 when `earlier` is empty, else the next round after the
// NUL-separated round texts in `earlier`, with the DrawOption bits of `options` and the
// points of `info` (by score). Returns an
// Outcome; the texts are then in the slots.
EMSCRIPTEN_KEEPALIVE int vandrel_generate(const char* roster, std::size_t rosterSize,
                                          const char* earlier, std::size_t earlierSize,
                                          const char* sitOut, std::size_t sitOutSize,
                                          const char* info, std::size_t infoSize,
                                          std::uint32_t seed, int options) {
    return GenerateRound(Bytes(roster, rosterSize), Bytes(earlier, earlierSize),
                         Bytes(sitOut, sitOutSize), Bytes(info, infoSize), seed, options);
}

// Reads an opened file into rounds, checked against the Players text and the tourney's
// NUL-separated rounds.
EMSCRIPTEN_KEEPALIVE int vandrel_open(const char* file, std::size_t size, const char* roster,
                                      std::size_t rosterSize, const char* earlier,
                                      std::size_t earlierSize) {
    return OpenRounds(Bytes(file, size), Bytes(roster, rosterSize), Bytes(earlier, earlierSize));
}

// Writes a stored round as csv or text (a ConvertFormat) into the text slot.
EMSCRIPTEN_KEEPALIVE int vandrel_convert(const char* json, std::size_t size, int format) {
    return ConvertRound(Bytes(json, size), format == kCsvFormat ? Format::kCsv : Format::kText);
}

// Writes the tourney file of the roster, the info and the NUL-separated round jsons into
// the text slot.
EMSCRIPTEN_KEEPALIVE void vandrel_save(const char* roster, std::size_t rosterSize,
                                       const char* rounds, std::size_t roundsSize, const char* info,
                                       std::size_t infoSize) {
    SaveTourney(Bytes(roster, rosterSize), Bytes(rounds, roundsSize), Bytes(info, infoSize));
}

// Writes the standings of the NUL-separated round jsons over the roster, as json.
EMSCRIPTEN_KEEPALIVE int vandrel_standings(const char* roster, std::size_t rosterSize,
                                           const char* rounds, std::size_t roundsSize,
                                           const char* info, std::size_t infoSize) {
    return WriteStandingsOf(Bytes(roster, rosterSize), Bytes(rounds, roundsSize),
                            Bytes(info, infoSize));
}

// Sets the result of pair `pair` of a stored round to a result word.
EMSCRIPTEN_KEEPALIVE int vandrel_set_result(const char* json, std::size_t size, const char* word,
                                            std::size_t wordSize, std::size_t pair) {
    return SetResult(Bytes(json, size), pair, Bytes(word, wordSize));
}

// Renames a player in the roster and the NUL-separated round jsons, kept in the info.
EMSCRIPTEN_KEEPALIVE int vandrel_rename(const char* roster, std::size_t rosterSize,
                                        const char* rounds, std::size_t roundsSize,
                                        const char* info, std::size_t infoSize, const char* from,
                                        std::size_t fromSize, const char* to, std::size_t toSize) {
    return RenameInTourney(Bytes(roster, rosterSize), Bytes(rounds, roundsSize),
                           Bytes(info, infoSize), Bytes(from, fromSize), Bytes(to, toSize));
}

EMSCRIPTEN_KEEPALIVE const char* vandrel_result_data(int slot) { return slots.at(slot).data(); }

EMSCRIPTEN_KEEPALIVE std::size_t vandrel_result_size(int slot) { return slots.at(slot).size(); }

}  // extern "C"
