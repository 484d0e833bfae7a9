/*
 * Puts together the texts that the front ends show, from the constants in the header and the
 * values the callers pass. Small helpers do the shared work: one chooses singular or plural, one
 * describes repeats, one shortens lists and one shortens names. The fixed box messages pair a
 * caption with a text, and DuplicatePlayers alone fetches its content from the intake's list
 * instead of from its caller. Most other functions return a bare sentence that the front end
 * frames itself. Line breaks are LF throughout, and WithCrLf converts a finished text for a
 * message box.
 */
#include "messages.h"

#include <algorithm>
#include <cassert>

#include "formats.h"
#include "intake.h"

namespace vandrel::tourney {
namespace {

// Only exactly 1 takes the singular, so 0 gives "0 pairs". Callers often put the verb into both
// forms ("pair has", "pairs have") so that it agrees as well.
std::string Count(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// "3 pairs and 1 free round", "2 pairs", "1 free round".
std::string Repeats(std::size_t repeatedPairs, std::size_t repeatedFreeRounds) {
    std::string text;
    // The pairs are left out only when there are free rounds to name instead. With both counts 0
    // the text is "0 pairs", so the sentence around it never has a gap.
    if (repeatedPairs > 0 || repeatedFreeRounds == 0) {
        text = Count(repeatedPairs, "pair", "pairs");
    }
    if (repeatedFreeRounds > 0) {
        text += text.empty() ? "" : " and ";
        // Three pairs and one free round give "3 pairs and 1 second free round"; no pairs and two
        // free rounds give "2 second free rounds".
        text += Count(repeatedFreeRounds, "second free round", "second free rounds");
    }
    return text;
}

// "A, B, C" with at most kItemsListed of `items`, then ", and 3 more" of the `count`.
std::string FewOf(const std::vector<std::string>& items, std::size_t count) {
    // The count may exceed the number of items, since a caller may pass only the first few. Once
    // it exceeds kItemsListed, though, the caller must pass at least that many items, because the
    // remainder below is worked out as if that many had been listed.
    assert(count >= items.size() || count >= messages::kItemsListed);
    std::string text;
    for (std::size_t k = 0; k < items.size() && k < messages::kItemsListed; ++k) {
        text += (k == 0 ? "" : ", ") + items[k];
    }
    if (count > messages::kItemsListed) {
        // With a count of 7 and a limit of 5, five items are listed and ", and 2 more" follows.
        // With exactly 5 nothing is added.
        text += ", and " + std::to_string(count - messages::kItemsListed) + " more";
    }
    return text;
}

// For callers that hold the complete list. Its size is reported as the total, so a list that was
// already cut short would give a remainder that is too small.
std::string FewOf(const std::vector<std::string>& items) { return FewOf(items, items.size()); }

}  // namespace

namespace messages {

std::string ShownName(std::string_view name) {
    // A character starts at each byte that is not a continuation byte (10xxxxxx).
    std::size_t characters = 0;
    for (std::size_t at = 0; at < name.size(); ++at) {
        // Counting only the lead bytes makes the limit one of code points, not bytes. An "é" in
        // UTF-8 is C3 A9: C3 masks to C0 and is counted, A9 masks to 80 and is skipped.
        if ((static_cast<unsigned char>(name[at]) & 0xC0U) == 0x80U) {
            continue;
        }
        // This is reached at the first byte of the character after the last one shown, so the cut
        // falls between two characters and never inside one. A name of exactly 60 characters runs
        // out before that and is returned whole, while one of 61 ASCII letters is cut at byte 60.
        // Returning here also spares a walk through the rest of a very long name.
        if (characters == kNameCharactersShown) {
            std::string shown(name.substr(0, at));
            return shown.append("\xE2\x80\xA6");  // "…"
        }
        ++characters;
    }
    return std::string(name);
}

// The names are shortened before they are joined, so a long host cannot push the guest out of the
// text. The false leaves out the mark for a pair that needs a host.
std::string ShownPair(std::string_view host, std::string_view guest) {
    return PairingLine(ShownName(host), ShownName(guest), false);
}

// In this and the other box messages the caption is a view of a constant that lives as long as the
// program, so a Message can be kept after the call. A caption built at run time would dangle; the
// text is an owned copy.
Message TooFewNames() { return {kErrorCaption, std::string(kTooFewNames)}; }

Message DuplicatePlayers() {
    // The names come from the intake's list as it stands at the moment of the call, so this must
    // be called while that list still holds the duplicates to report.
    const NameList& duplicates = intake::DuplicateList();
    std::string text(kDuplicatePlayers);
    text += "\n\n";
    for (std::size_t i = 0; i < duplicates.Size(); ++i) {
        text.append(duplicates[i]).append("\n");
    }
    return {kDuplicatePlayersCaption, std::move(text)};
}

Message RosterTooLarge() { return {kErrorCaption, std::string(kRosterTooLarge)}; }

Message OutOfMemory() { return {kErrorCaption, std::string(kOutOfMemory)}; }

Message GenerateFirst() { return {kGenerateFirstCaption, std::string(kGenerateFirst)}; }

Message CannotOpenClipboard() { return {kErrorCaption, std::string(kCannotOpenClipboard)}; }

Message NoMemoryForClipboard() { return {kErrorCaption, std::string(kNoMemoryForClipboard)}; }

Message ClipboardRefused() { return {kErrorCaption, std::string(kClipboardRefused)}; }

Message About() { return {kAboutCaption, std::string(kAbout)}; }

// The text names the price of both ways out. With 2 repeated pairs, no free round and 3 extra
// hosts needed, it says that the best draw would repeat "2 pairs" and that one with "3 more pairs"
// that need a host repeats nothing, each followed by the option that takes it.
std::string NoRoundAvoids(std::size_t repeatedPairs, std::size_t repeatedFreeRounds,
                          std::optional<std::size_t> extraNeedHost, const WaysOut& ways) {
    std::string text =
        "no draw avoids every earlier pairing and free round: the best draw would repeat " +
        Repeats(repeatedPairs, repeatedFreeRounds) + " (" + std::string(ways.repeats) +
        " takes it); ";
    if (extraNeedHost.has_value()) {
        text += "one with " + Count(*extraNeedHost, "more pair", "more pairs") +
                " that need a host repeats nothing (" + std::string(ways.needHost) + " takes it)";
    } else {
        // Without a value no draw is free of repeats, however many pairs need a host. The option
        // is still named, so that the reader learns it would not help.
        text += "pairs that need a host would not avoid every repeat either (" +
                std::string(ways.needHost) + ")";
    }
    return text;
}

std::string RoundRepeats(std::size_t repeatedPairs, std::size_t repeatedFreeRounds) {
    return "no draw avoids every earlier pairing and free round: this one repeats " +
           Repeats(repeatedPairs, repeatedFreeRounds);
}

std::string RoundNeedsHosts(std::size_t extraNeedHost) {
    return "no draw avoids every earlier pairing and free round with the fewest pairs that need "
           "a host: this one has " +
           Count(extraNeedHost, "more pair", "more pairs") + " that need a host";
}

// Needs every pair without a result, not just the first few, because the size of the list is the
// number reported. FewOf does the shortening. The pairs go in as they are, so long names have to
// be shortened beforehand, as ShownPair does.
std::string ResultsMissing(std::string_view place, const std::vector<std::string>& pairs) {
    return "a round by score needs the result of every pair of the latest round, " +
           std::string(place) + ": " + Count(pairs.size(), "pair has", "pairs have") +
           " none: " + FewOf(pairs) + " (csv and json rounds carry results; text rounds none)";
}

std::string PlayedAfterUnplayed(std::string_view unplayed, std::string_view played) {
    return std::string(unplayed) + " has pairs without a result, yet comes before " +
           std::string(played) +
           ", whose every pair has one: the rounds count in the order given, the last as the "
           "latest";
}

// Here the total is passed separately, so the caller need not keep every missing name. With a
// count of 7 and the first five names, the text starts with "7 names" and ends with ", and 2
// more".
std::string NamesOffRoster(const std::vector<std::string>& first, std::size_t count) {
    std::vector<std::string> quoted;
    quoted.reserve(first.size());
    for (const std::string& name : first) {
        // Appended, not "\"" + ShownName(name): GCC 12 warns falsely (-Wrestrict) there.
        std::string shown = "\"";
        // The name is shortened before the closing quote is added, so a long name still ends with
        // its quote, after the ellipsis.
        shown.append(ShownName(name)).append(1, '"');
        quoted.push_back(std::move(shown));
    }
    return Count(count, "name", "names") + " of the earlier rounds " + (count == 1 ? "is" : "are") +
           " not on the roster and " + (count == 1 ? "was" : "were") +
           " left out: " + FewOf(quoted, count);
}

std::string TextRoundsCarryNoResults(std::size_t textRounds) {
    return Count(textRounds, "earlier round is", "earlier rounds are") +
           " text, which carries no results: " + (textRounds == 1 ? "its" : "their") +
           " pairs count as not played (csv and json rounds carry results)";
}

// Such a line is "A vs. B vs. C", which can be A against "B vs. C" or "A vs. B" against C. Only a
// roster can tell which names exist, and csv and json keep the two names apart, hence the advice
// at the end.
std::string UnsettledRecords(std::size_t count) {
    return Count(count, "line", "lines") + " of the earlier rounds " +
           (count == 1 ? "reads" : "read") + " more than one way (a name holds \" vs. \") and " +
           (count == 1 ? "was" : "were") +
           " left out: give the roster, or the rounds as csv or json";
}

std::string UnknownTiebreak(std::string_view name, std::string_view known) {
    // An empty name gets words of its own, since a pair of quotes with nothing between them would
    // tell the reader little.
    return (name.empty() ? std::string("an empty tie-break")
                         : "no tie-break '" + std::string(name) + "'") +
           ": the tie-breaks are " + std::string(known);
}

std::string TiebreakTwice(std::string_view name) {
    return "the tie-break '" + std::string(name) + "' is named twice";
}

std::string SameAsRound(std::size_t round) {
    return "it pairs the players exactly as round " + std::to_string(round) + " did";
}

std::string NotOnList(const std::vector<std::string>& names) {
    return Count(names.size(), "name is", "names are") +
           " not on the list of players: " + FewOf(names);
}

std::string BreaksHostRule(const std::vector<std::string>& pairs) {
    return Count(pairs.size(), "pair breaks", "pairs break") +
           " the host rule (a host who cannot host, or a wrong \"(need a host)\"): " + FewOf(pairs);
}

std::string CutTooLarge(std::size_t cut, std::size_t active) {
    return "a cut of " + std::to_string(cut) + " needs " + std::to_string(cut) +
           " players, and the standings have " + Count(active, "player", "players") +
           " who have not withdrawn";
}

// A cut of 8 names seeds 8 and 9, the last player in and the first one out. The players listed are
// those who share the rank, and the text says that the order of the standings decides between
// them.
std::string CutTie(std::size_t cut, std::size_t rank, const std::vector<std::string>& players) {
    return "seeds " + std::to_string(cut) + " and " + std::to_string(cut + 1) + " share rank " +
           std::to_string(rank) + " (" + FewOf(players) + "): the cut goes by the standings' order";
}

std::string CutResultsMissing(std::string_view place, const std::vector<std::string>& pairs) {
    return "the cut needs the result of every pair of the Swiss rounds, " + std::string(place) +
           ": " + Count(pairs.size(), "pair has", "pairs have") + " none: " + FewOf(pairs);
}

// This and MissingFromBracket are the two directions of one comparison: a game that the round has
// and the bracket lacks, and the reverse. Both take the place before the pair, although this
// sentence starts with the pair; swapped arguments would still compile.
std::string NotInBracket(std::string_view place, std::string_view pair, std::size_t round) {
    return std::string(pair) + " of " + std::string(place) + " is no game of playoff round " +
           std::to_string(round) + " of the bracket";
}

std::string MissingFromBracket(std::string_view place, std::string_view pair, std::size_t round) {
    return std::string(place) + " lacks " + std::string(pair) + ", a game of playoff round " +
           std::to_string(round) + " of the bracket";
}

std::string PlayoffDraw(std::string_view place, std::string_view pair) {
    return std::string(pair) + " of " + std::string(place) +
           " is a draw: a playoff game needs a winner";
}

std::string PlayoffResultMissing(std::string_view place, std::string_view pair) {
    return std::string(pair) + " of " + std::string(place) +
           " has no result, and the playoff rounds after it need the winner";
}

std::string PlayoffResultsMissing(std::string_view place, const std::vector<std::string>& pairs) {
    return "the next playoff round needs the winner of every game of the latest, " +
           std::string(place) + ": " + Count(pairs.size(), "game has", "games have") +
           " none: " + FewOf(pairs);
}

// The kept setup comes first and the requested one second. Both are plain views, so the compiler
// does not notice if they are swapped, and the sentence would then state the opposite.
std::string PlayoffsDisagree(std::string_view kept, std::string_view asked) {
    return "the rounds' playoffs are " + std::string(kept) + ", not " + std::string(asked) +
           ": the playoffs keep the setup of their first round";
}

std::string FreeRoundInPlayoffs(std::string_view place, std::string_view player) {
    return std::string(place) + " gives " + std::string(player) +
           " a free round: a playoff round has none (the bracket's byes go through without a "
           "game)";
}

std::string Byes(const std::vector<std::string>& players) {
    return Count(players.size(), "player goes", "players go") +
           " through this round without a game: " + FewOf(players);
}

std::string AfterPlayoffs(std::string_view place) {
    return std::string(place) + " comes after the playoffs ended";
}

std::string PlayoffsOver(std::string_view champion) {
    return "the playoffs are over: " + std::string(champion) + " is the champion";
}

}  // namespace messages

std::string WithCrLf(std::string_view text) {
    std::string crlf;
    // Leaves room for one line break in every 16 characters, so 1,600 characters reserve 1,700. A
    // text with more breaks than that only costs another allocation.
    crlf.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        // Every LF gets a CR, whatever stands before it: "a\nb" becomes "a\r\nb", but a text that
        // already has CR LF would end up with two CRs. Pass only texts with LF breaks, and convert
        // them once.
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    return crlf;
}

}  // namespace vandrel::tourney
