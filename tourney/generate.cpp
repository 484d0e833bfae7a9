#include "generate.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "byte_words.h"
#include "draw.h"
#include "formats.h"
#include "intake.h"
#include "line_splitter.h"
#include "past.h"
#include "standings.h"
#include "utf8.h"

namespace vandrel::tourney {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether the word's 8 bytes may hold a control character: a byte below 0x20, DEL, or
// the lead byte of C1.
bool MayHoldControl(const char* bytes) {
    const std::uint64_t word = words::Load(bytes);
    return words::AnyBelow(word, 0x20) || words::AnyEqual(word, 0x7F) ||
           words::AnyEqual(word, 0xC2);
}

// The warning reads every name of the roster, and a million names rarely hold a control
// character: a name of 8 bytes or more is first read a word at a time (the last word
// overlapping the one before), and byte by byte only when a word may hold one.
bool HasControl(std::string_view name) {
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    if (name.size() >= kWord) {
        bool suspect = MayHoldControl(name.data() + name.size() - kWord);
        for (std::size_t at = 0; at + kWord <= name.size() && !suspect; at += kWord) {
            suspect = MayHoldControl(name.data() + at);
        }
        if (!suspect) {
            return false;
        }
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (ControlCharacterAt(name, i) != 0) {
            return true;
        }
    }
    return false;
}

// What may be wrong with a name, or "" when nothing is.
std::string_view NameFault(std::string_view entry) {
    if (HasControl(entry)) {
        return "a control character";
    }
    if (std::all_of(entry.begin(), entry.end(), IsBlank)) {
        return "only blanks";
    }
    if (IsBlank(entry.front())) {
        return "a blank at the start";
    }
    if (entry.size() >= 2 && entry.back() == intake::kHostMarker &&
        IsBlank(entry[entry.size() - 2])) {
        return "a blank before *";
    }
    if (IsBlank(entry.back())) {
        return "a blank at the end";
    }
    return {};
}

// The name in quotes, control characters shown as <U+XXXX>.
std::string Shown(std::string_view entry) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown = "\"";
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const std::size_t control = ControlCharacterAt(entry, i);
        if (control == 0) {
            shown += entry[i];
            continue;
        }
        const auto code =
            static_cast<unsigned>(control == 1 ? static_cast<unsigned char>(entry[i])
                                               : static_cast<unsigned char>(entry[i + 1]));
        shown += "<U+00";
        shown += kHex[code >> 4];
        shown += kHex[code & 0xFU];
        shown += '>';
        i += control - 1;
    }
    shown += '"';
    return shown;
}

// The roster's players for a later round: each entry without its host marker, as the
// draw's split takes it.
std::vector<RosterPlayer> RosterPlayers() {
    const NameList& roster = intake::Roster();
    std::vector<RosterPlayer> players;
    players.reserve(roster.Size());
    for (std::size_t i = 0; i < roster.Size(); ++i) {
        std::string_view name = roster[i];
        const bool canHost = !name.ends_with(intake::kHostMarker);
        if (!canHost) {
            name.remove_suffix(1);
        }
        players.push_back({name, canHost});
    }
    return players;
}

// "Ann vs. Bob, Cleo vs. Dan": the pairs of `round` that met before.
std::string RepeatedPairs(const Round& round, std::span<const RosterPlayer> players) {
    std::string list;
    for (const RoundPair& pair : round.pairs) {
        if (pair.metBefore) {
            list += list.empty() ? "" : ", ";
            list += PairingLine(players[pair.host].name, players[pair.guest].name, false);
        }
    }
    return list;
}

void Refuse(Generated& generated, Refusal refusal, Message message) {
    generated.refusal = refusal;
    generated.message = std::move(message);
}

// "Ann vs. Bob" for every pair of `round` without a result. A record that reads several
// ways is a text line, which carries none: its first reading gives the line back whole.
std::vector<std::string> PairsWithoutResult(const EarlierRound& round, const NameStore& names) {
    std::vector<std::string> pairs;
    for (const Record record : round.Records()) {
        if (record.front().guest == kNoName) {
            continue;
        }
        if (std::all_of(record.begin(), record.end(),
                        [](const Reading& reading) { return reading.result == Result::kNone; })) {
            pairs.push_back(
                messages::ShownPair(names[record.front().host], names[record.front().guest]));
        }
    }
    return pairs;
}

// The standings of the earlier rounds over the roster, as the round by score weighs them:
// points in quarters and places from 0, by position in the roster. Every roster player has
// a row; those of the rounds who left the roster are not paired.
pairing::Scores RosterScores(std::span<const RosterPlayer> players, const History& history,
                             const PointScheme& points, std::span<const Tiebreak> tiebreaks,
                             std::vector<std::string>& notices) {
    const NameList& roster = intake::Roster();
    std::vector<std::string> entries;
    entries.reserve(roster.Size());
    for (std::size_t i = 0; i < roster.Size(); ++i) {
        entries.emplace_back(roster[i]);
    }
    const Standings standings =
        ComputeStandings(history, std::span<const std::string>(entries), points, tiebreaks);
    for (std::string& notice : StandingsNotices(history, standings)) {
        notices.push_back(std::move(notice));
    }
    std::unordered_map<std::string_view, std::size_t> positions;
    positions.reserve(players.size());
    for (std::size_t i = 0; i < players.size(); ++i) {
        positions.emplace(players[i].name, i);
    }
    pairing::Scores scores;
    scores.points.assign(players.size(), 0);
    scores.places.assign(players.size(), 0);
    for (const Standing& row : standings.rows) {
        const auto at = positions.find(row.name);
        if (!row.withdrawn && at != positions.end()) {
            scores.points[at->second] = row.score.points.Quarters();
            scores.places[at->second] = static_cast<std::uint32_t>(row.rank - 1);
        }
    }
    return scores;
}

void DrawLaterRound(Generated& generated, std::uint32_t seed, const Earlier& earlier) {
    const std::vector<RosterPlayer> players = RosterPlayers();
    std::vector<std::string> notices;
    pairing::RoundRules rules;
    rules.allowRepeats = earlier.allowRepeats;
    rules.allowNeedHost = earlier.allowNeedHost;
    if (earlier.pairBy == PairBy::kScore) {
        rules.byScore =
            RosterScores(players, *earlier.history, earlier.points, earlier.tiebreaks, notices);
    }
    const NextRoundResult next = NextRound(players, *earlier.history, seed, rules);
    const Round& round = next.round;
    std::vector<Match> matches;
    matches.reserve(round.pairs.size());
    for (const RoundPair& pair : round.pairs) {
        assert(pair.host < players.size() && pair.guest < players.size());
        matches.push_back({players[pair.host].name, players[pair.guest].name, pair.needsHost});
    }
    const std::string_view free =
        round.freeRound.has_value() ? players[*round.freeRound].name : std::string_view();

    if (!next.anyNameOnRoster) {
        notices.emplace_back(messages::kNoNameOnRoster);
    } else if (!next.namesOffRoster.empty()) {
        notices.push_back(messages::NamesOffRoster(next.namesOffRoster, next.namesOffRosterCount));
    }
    if (!next.found) {
        Refuse(generated, Refusal::kNoRoundAvoids,
               {"No round", messages::NoRoundAvoids(round.repeatedPairs, round.repeatedFreeRounds,
                                                    next.extraNeedHost, earlier.waysOut)});
    } else {
        generated.pairings = Pairings(std::move(matches), free, seed, players.size());
        if (!next.bestByScore) {
            notices.emplace_back(messages::kRoundByScoreMayNotBeBest);
        }
        if (earlier.allowNeedHost && next.extraNeedHost.has_value()) {
            notices.push_back(messages::RoundNeedsHosts(*next.extraNeedHost));
        } else if (round.repeatedPairs > 0 || round.repeatedFreeRounds > 0) {
            std::string said =
                messages::RoundRepeats(round.repeatedPairs, round.repeatedFreeRounds);
            if (const std::string pairs = RepeatedPairs(round, players); !pairs.empty()) {
                said += " (" + pairs + ")";
            }
            notices.push_back(std::move(said));
        }
    }
    for (std::string& notice : notices) {
        generated.notice += generated.notice.empty() ? "" : "\n";
        generated.notice += notice;
    }
}

}  // namespace

std::size_t TextLines::Count() const {
    return static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n')) + 1;
}

void TextLines::ForEach(const std::function<void(std::string_view)>& take) const {
    // Room for every entry at once, rather than the roster and its duplicate index growing
    // step by step, each step a copy into new memory.
    std::size_t entries = 0;
    std::size_t bytes = 0;
    SplitLines(text_, [&](std::string_view line) {
        if (!line.empty() && line != "*") {
            ++entries;
            bytes += line.size();
        }
        return true;
    });
    intake::Reserve(entries, bytes);

    // The duplicate index is far larger than the caches for a long roster: its slot for
    // the line some way ahead starts loading while this line is taken.
    constexpr std::size_t kAhead = 16;
    LineCursor ahead(text_);
    std::string_view next;
    for (std::size_t i = 0; i < kAhead && ahead.Next(next); ++i) {
    }
    LineCursor cursor(text_);
    std::string_view line;
    while (cursor.Next(line)) {
        if (ahead.Next(next)) {
            intake::Prefetch(next);
        }
        take(line);
    }
}

namespace {

Generated Draw(const Lines& lines, const std::function<std::uint32_t()>& readSeed,
               const Earlier& earlier) {
    draw::ClearAll();
    Generated generated;
    if (lines.Count() < 2) {
        Refuse(generated, Refusal::kTooFewNames, messages::TooFewNames());
        return generated;
    }
    lines.ForEach([](std::string_view line) { intake::TakeLine(line); });
    if (!intake::DuplicateList().Empty()) {
        Refuse(generated, Refusal::kDuplicates, messages::DuplicatePlayers());
        return generated;
    }
    // Two lines may still hold fewer than two players: empty lines and lone host markers
    // are no players.
    if (intake::Roster().Size() < 2) {
        Refuse(generated, Refusal::kTooFewNames, messages::TooFewNames());
        return generated;
    }
    generated.warning = NameWarning();
    const std::size_t rosterSize = intake::Roster().Size();
    if (earlier.history == nullptr || earlier.history->rounds.empty()) {
        std::uint32_t seed = 0;
        draw::DrawAndPair([&] { return seed = readSeed(); });
        generated.pairings = Pairings::FromEngine(seed, rosterSize);
        return generated;
    }
    if (earlier.pairBy == PairBy::kScore) {
        const EarlierRound& latest = earlier.history->rounds.back();
        if (const std::vector<std::string> pairs =
                PairsWithoutResult(latest, earlier.history->names);
            !pairs.empty()) {
            Refuse(generated, Refusal::kNoResults,
                   {messages::kErrorCaption, messages::ResultsMissing(latest.place, pairs)});
            return generated;
        }
    }
    DrawLaterRound(generated, readSeed(), earlier);
    return generated;
}

Generated RefusedForMemory(Refusal refusal, Message message) {
    // What the failed round took would crowd out the next one.
    draw::ReleaseAll();
    Generated generated;
    Refuse(generated, refusal, std::move(message));
    return generated;
}

// A roster text that a front end reads whole never fills the lists of names: its names
// are fewer bytes than its text.
static_assert(messages::kMostTextBytes <= NameList::kMaxBytes);
static_assert(NameList::kMaxBytes == 0xFFFFFFFF, "the roster's message says less than 4 GiB");

}  // namespace

Generated Generate(const Lines& lines, const std::function<std::uint32_t()>& readSeed,
                   const Earlier& earlier) {
    try {
        return Draw(lines, readSeed, earlier);
    } catch (const std::length_error&) {
        return RefusedForMemory(Refusal::kTooLarge, messages::RosterTooLarge());
    } catch (const std::bad_alloc&) {
        return RefusedForMemory(Refusal::kOutOfMemory, messages::OutOfMemory());
    }
}

std::string NameWarning() {
    constexpr std::size_t kExamples = 5;
    const NameList& roster = intake::Roster();
    std::size_t count = 0;
    std::string examples;
    for (std::size_t i = 0; i < roster.Size(); ++i) {
        const std::string_view entry = roster[i];
        const std::string_view fault = NameFault(entry);
        if (fault.empty()) {
            continue;
        }
        if (++count <= kExamples) {
            examples += count == 1 ? ": " : ", ";
            examples += Shown(messages::ShownName(entry)) + " (" + std::string(fault) + ")";
        }
    }
    if (count == 0) {
        return {};
    }
    return std::to_string(count) + (count == 1 ? " name holds" : " names hold") +
           " blanks or control characters that may be typing mistakes, kept as typed" + examples +
           (count > kExamples ? ", ..." : "");
}

}  // namespace vandrel::tourney
