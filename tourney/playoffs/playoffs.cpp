/*
 * Splits a history into its Swiss rounds and its playoff rounds, makes the cut and the bracket
 * from the standings at the split, and follows the later rounds through that bracket. An unmarked
 * playoff round is found by trial: the cut that the rounds before it would give is made, and the
 * round must match the bracket's first. A refusal at any step of FollowPlayoffs ends it with what
 * was worked out so far. ResolveSetup settles which setup holds, and FinalStandings puts the
 * playoff places ahead of the rest of the Swiss standings.
 */
#include "playoffs.h"

#include <algorithm>
#include <cassert>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "formats.h"
#include "messages.h"

namespace vandrel::tourney::playoffs {
namespace {

// The roster as RosterPlayer views into `entries`: names without the host marker.
std::vector<RosterPlayer> RosterOf(std::span<const std::string> entries) {
    std::vector<RosterPlayer> roster;
    roster.reserve(entries.size());
    for (const std::string& entry : entries) {
        const std::string_view name = BaseName(entry);
        // An equal length means BaseName took no marker off, and only such a player can host.
        roster.push_back({name, name.size() == entry.size()});
    }
    return roster;
}

// "a cut of 8, single elimination, a third-place game".
std::string SetupWords(const Setup& setup) {
    const bool single = setup.options.elimination == Elimination::kSingle;
    std::string words = "a cut of " + std::to_string(setup.cut) +
                        (single ? ", single elimination" : ", double elimination");
    if (setup.options.thirdPlace) {
        words += ", a third-place game";
    }
    if (setup.options.singleGrandFinal) {
        words += ", a single grand final";
    }
    return words;
}

// The games of a playoff round as read: each record's one reading, or of a text line that
// reads several ways the one whose players are both among `entrants` (else the first); a
// free round refused.
bool ReadGames(const History& history, const EarlierRound& round, std::span<const Entrant> entrants,
               PlayedRound& played, std::string& refusal) {
    const auto entrant = [&](NameRef name) {
        return std::any_of(entrants.begin(), entrants.end(),
                           [&](const Entrant& e) { return e.name == history.names[name]; });
    };
    played.place = round.place;
    for (const Record record : round.Records()) {
        const Reading* reading = &record.front();
        for (const Reading& other : record) {
            // A record with one reading keeps it even when its players are not entrants; Follow
            // then refuses the pair by name. Of several readings that fit, the first wins.
            if (record.size() > 1 && entrant(other.host) && entrant(other.guest)) {
                reading = &other;
                break;
            }
        }
        if (reading->guest == kNoName) {
            // `played` keeps the games read before this one; both callers drop it on false.
            refusal = messages::FreeRoundInPlayoffs(round.place, history.names[reading->host]);
            return false;
        }
        played.games.push_back({std::string(history.names[reading->host]),
                                std::string(history.names[reading->guest]), reading->result,
                                reading->walkover});
    }
    return true;
}

// The first pairs of a Swiss round that has pairs without a result, or none.
std::optional<std::string> SwissResultsMissing(const History& history, std::size_t swissRounds) {
    for (std::size_t r = 0; r < swissRounds; ++r) {
        const EarlierRound& round = history.rounds[r];
        std::vector<std::string> pairs;
        for (const Record record : round.Records()) {
            const Reading& reading = record.front();
            // A free round has no guest and needs no result. Only the record's first reading is
            // looked at.
            if (reading.guest != kNoName && reading.result == Result::kNone) {
                pairs.push_back(
                    PairingLine(history.names[reading.host], history.names[reading.guest], false));
            }
        }
        if (!pairs.empty()) {
            return messages::CutResultsMissing(round.place, pairs);
        }
    }
    return std::nullopt;
}

// The cut and the bracket after the first `swissRounds` rounds, withdrawals marked.
struct CutBracket {
    Cut cut;
    // Stays empty when the cut is refused.
    Bracket bracket;
};

// The names that play in the rounds from `from` on: once cut in, a player who withdraws
// stays in the bracket and loses their next game by walkover.
std::vector<bool> PlaysFrom(const History& history, std::size_t from) {
    std::vector<bool> plays(history.names.End(), false);
    for (std::size_t r = from; r < history.rounds.size(); ++r) {
        // Goes through the readings, not one per record: a text line that reads several ways marks
        // the players of each, since ReadGames can choose among them only once the entrants are
        // known.
        for (const Reading& reading : history.rounds[r].readings) {
            plays[reading.host] = true;
            if (reading.guest != kNoName) {
                plays[reading.guest] = true;
            }
        }
    }
    return plays;
}

CutBracket CutAfter(const History& history, std::size_t swissRounds,
                    std::optional<std::span<const std::string>> roster, const PointScheme& points,
                    const Setup& setup) {
    Standings swiss = SwissStandings(history, swissRounds, roster, points);
    const std::vector<bool> plays = PlaysFrom(history, swissRounds);
    for (Standing& row : swiss.rows) {
        const NameRef name = history.names.Find(row.name);
        // Keeps the seeds stable. If seed 3 plays the first playoff round and then leaves the
        // roster, leaving them out of the cut would move seeds 4 and below up by one, and the
        // rounds already played would no longer match the bracket. A player who plays in none of
        // the later rounds, or whose name the history does not know, keeps the mark.
        row.withdrawn = row.withdrawn && !(name != kNoName && plays[name]);
    }
    // Without a roster the list is empty, and CutField then takes every player as able to host.
    const std::vector<RosterPlayer> players =
        roster ? RosterOf(*roster) : std::vector<RosterPlayer>{};
    CutBracket made{CutField(swiss, players, setup.cut), {}};
    // BuildBracket needs at least 2 players, which a cut that was not refused has.
    if (made.cut.refusal.empty()) {
        made.bracket = BuildBracket(setup.cut, setup.options);
    }
    return made;
}

// Whether `round` holds exactly the games of the bracket's first round: a csv playoff
// round, which carries no mark.
bool IsFirstPlayoffRound(const History& history, const EarlierRound& round,
                         const CutBracket& made) {
    const Progress first = Follow(made.bracket, made.cut.entrants, {});
    if (!first.next.has_value()) {
        return false;
    }
    PlayedRound played;
    std::string refusal;
    if (!ReadGames(history, round, made.cut.entrants, played, refusal)) {
        return false;
    }
    const PlayedRound only[] = {played};
    // The round is the latest one Follow sees, so games without a result count as missing, not as
    // a refusal: a first round still being played is recognised too. For a cut of 4 the games must
    // be seeds 1 and 4, and seeds 2 and 3, in any order and either way round; another pair, a game
    // left out or a draw makes it no match.
    return Follow(made.bracket, made.cut.entrants, only).refusal.empty();
}

// Where the playoff rounds begin (history.rounds.size() when there are none yet).
std::size_t FirstPlayoffRound(const History& history,
                              std::optional<std::span<const std::string>> roster,
                              const PointScheme& points, const Setup& setup) {
    const auto marked = std::find_if(history.rounds.begin(), history.rounds.end(),
                                     [](const EarlierRound& round) { return round.playoff; });
    const auto end = static_cast<std::size_t>(marked - history.rounds.begin());
    // Raised to 2 because BuildBracket takes no smaller field; a cut below that is refused later,
    // by CutField. For a cut of 8 in single elimination the bound is 7 games, though the first
    // round holds 4.
    const std::size_t firstGames = BuildBracket(std::max<std::size_t>(setup.cut, 2), setup.options)
                                       .games.size();  // an upper bound on the first round's
    // The search stops at the first marked round and starts after round 0, which is never tried,
    // so an unmarked history keeps at least one Swiss round.
    for (std::size_t r = 1; r < end; ++r) {
        const EarlierRound& round = history.rounds[r];
        // Most Swiss rounds hold more pairs than a bracket's first round: no cut is needed
        // to tell them apart.
        if (round.readings.size() > firstGames || round.seed.has_value()) {
            continue;
        }
        // Each candidate needs its own cut, since the standings after r rounds decide who is
        // seeded where.
        const CutBracket made = CutAfter(history, r, roster, points, setup);
        if (made.cut.refusal.empty() && IsFirstPlayoffRound(history, round, made)) {
            return r;
        }
    }
    return end;
}

}  // namespace

// `swissRounds` must not exceed the number of rounds. When every round is Swiss the history is
// used as it is, without a copy.
Standings SwissStandings(const History& history, std::size_t swissRounds,
                         std::optional<std::span<const std::string>> roster,
                         const PointScheme& points) {
    if (swissRounds == history.rounds.size()) {
        return ComputeStandings(history, roster, points);
    }
    History swiss;
    // The names are copied whole, not just those of the Swiss rounds, so that each NameRef in the
    // copied readings still finds its name.
    swiss.names = history.names;
    swiss.rounds.assign(history.rounds.begin(),
                        history.rounds.begin() + static_cast<std::ptrdiff_t>(swissRounds));
    return ComputeStandings(swiss, roster, points);
}

TourneyPlayoffs FollowPlayoffs(const History& history,
                               std::optional<std::span<const std::string>> roster,
                               const PointScheme& points, const Setup& setup) {
    TourneyPlayoffs playoffs;
    playoffs.setup = setup;
    playoffs.swissRounds = FirstPlayoffRound(history, roster, points, setup);
    // Checked before the cut, because a result still to come could change the standings and with
    // them the seeds.
    if (const auto missing = SwissResultsMissing(history, playoffs.swissRounds)) {
        playoffs.refusal = *missing;
        return playoffs;
    }
    CutBracket made = CutAfter(history, playoffs.swissRounds, roster, points, setup);
    if (!made.cut.refusal.empty()) {
        playoffs.refusal = made.cut.refusal;
        return playoffs;
    }
    playoffs.notice = made.cut.notice;
    playoffs.bracket = std::move(made.bracket);
    playoffs.entrants = std::move(made.cut.entrants);
    // CutField leaves every entrant unmarked; the marks are set here, before Follow, which needs
    // them to give walkovers. Without a roster nobody counts as withdrawn.
    if (roster) {
        std::unordered_set<std::string_view> onRoster;
        onRoster.reserve(roster->size());
        for (const RosterPlayer& player : RosterOf(*roster)) {
            // The views point into the roster's own strings, so they outlive the temporary list
            // this loop runs over.
            onRoster.insert(player.name);
        }
        for (Entrant& entrant : playoffs.entrants) {
            entrant.withdrawn = onRoster.count(entrant.name) == 0;
        }
    }
    std::vector<PlayedRound> rounds;
    for (std::size_t r = playoffs.swissRounds; r < history.rounds.size(); ++r) {
        PlayedRound played;
        if (!ReadGames(history, history.rounds[r], playoffs.entrants, played, playoffs.refusal)) {
            // Set only when the playoff rounds themselves are at fault, here or in Follow; missing
            // Swiss results and a refused cut return without it.
            playoffs.contradicted = true;
            return playoffs;
        }
        rounds.push_back(std::move(played));
    }
    playoffs.progress = Follow(playoffs.bracket, playoffs.entrants, rounds);
    playoffs.refusal = playoffs.progress.refusal;
    playoffs.contradicted = !playoffs.refusal.empty();
    return playoffs;
}

// With only one setup there, that one is used; with neither, the result has no setup and no
// message either. Two that differ, such as a cut of 8 and a cut of 4, give no setup and a message
// that words both.
SetupInUse ResolveSetup(const History& history, const std::optional<Setup>& given) {
    if (!history.playoffs.has_value() || !given.has_value() || *given == *history.playoffs) {
        return {history.playoffs.has_value() ? history.playoffs : given, {}};
    }
    return {std::nullopt,
            messages::PlayoffsDisagree(SetupWords(*history.playoffs), SetupWords(*given))};
}

// Each entrant must have a row in `swiss`, found by name. When the playoffs were refused before
// Follow ran there are no places, and every row passes through the second loop in its Swiss order.
Standings FinalStandings(const TourneyPlayoffs& playoffs, const Standings& swiss) {
    Standings final;
    final.points = swiss.points;
    final.tiebreaks = swiss.tiebreaks;
    final.unsettledRecords = swiss.unsettledRecords;
    std::vector<bool> cut(swiss.rows.size(), false);
    for (const Place& place : playoffs.progress.places) {
        const std::string& name = playoffs.entrants[place.seed - 1].name;
        const auto row =
            std::find_if(swiss.rows.begin(), swiss.rows.end(),
                         [&](const Standing& standing) { return standing.name == name; });
        assert(row != swiss.rows.end());
        cut[static_cast<std::size_t>(row - swiss.rows.begin())] = true;
        Standing standing = *row;
        standing.rank = place.place;
        // `reached` runs parallel to `rows`: each row pushed needs one entry, an empty one for
        // players outside the cut.
        final.reached.push_back(ReachedWords(playoffs.bracket, place.reached));
        final.rows.push_back(std::move(standing));
    }
    // The others keep their Swiss order and their shared ranks among themselves.
    const std::size_t cutSize = final.rows.size();
    std::size_t ahead = 0;
    std::size_t lastRank = 0;
    std::size_t lastPlace = 0;
    for (std::size_t r = 0; r < swiss.rows.size(); ++r) {
        if (cut[r]) {
            continue;
        }
        Standing standing = swiss.rows[r];
        // After a cut of 4 from Swiss ranks 1 2 3 4 4 4 7, the rest hold 4 4 7: the first gets 4 +
        // 0 + 1 = 5, the second shares it, the third gets 4 + 2 + 1 = 7. A player of rank 2 who
        // withdrew before the cut also comes after the cut, at 5.
        const std::size_t place = standing.rank == lastRank ? lastPlace : cutSize + ahead + 1;
        lastRank = standing.rank;
        lastPlace = place;
        standing.rank = place;
        final.rows.push_back(std::move(standing));
        final.reached.emplace_back();
        ++ahead;
    }
    return final;
}

}  // namespace vandrel::tourney::playoffs
