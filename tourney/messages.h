#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Every message that the front ends show a user, in one place. Texts break their lines
// with LF; a front end renders them (CR LF and UTF-16 in a box, a prefix on standard error,
// a status line on the page) and changes no word.
namespace vandrel::tourney {

struct Message {
    std::string_view caption;  // the title of a message box
    std::string text;
};

namespace messages {

inline constexpr std::string_view kTooFewNames =
    "It looks like you forgot to enter at least two names! Please try again.";
inline constexpr std::string_view kGenerateFirst = "Please generate the pairings first!";
inline constexpr std::string_view kCannotOpenClipboard = "Cannot open clipboard!";
inline constexpr std::string_view kNoMemoryForClipboard =
    "There is not enough memory to copy the pairings. The clipboard was left empty.";
inline constexpr std::string_view kClipboardRefused =
    "The clipboard did not take the pairings. It was left empty.";
inline constexpr std::string_view kAbout =
    "Pairing application for tourneys.\n"
    "Enter only one player per line.\n"
    "If a player cannot host, mark him with a * at the end of his name. \n"
    "This application will try to pair the players according to if they can host or not.\n"
    "Written by the Vandrel developers.\n"
    "https://vandrel.example/\n"
    "https://vandrel.example/guide\n"
    "https://vandrel.example/source";

Message TooFewNames();
// The duplicate players, one per line, under a heading; the text ends with a line break.
Message DuplicatePlayers();
Message GenerateFirst();

// No later round avoids every earlier pairing and free round: what the best round would
// repeat.
std::string NoRoundAvoids(std::size_t repeatedPairs, std::size_t repeatedFreeRounds);
// A round taken with repeats, which the organiser allowed.
std::string RoundRepeats(std::size_t repeatedPairs, std::size_t repeatedFreeRounds);
// Names of the earlier rounds that are not on the roster: the count, then at most five
// of them in quotes, in the order first met, and how many more.
std::string NamesOffRoster(std::span<const std::string> names);
// Text rounds among the earlier rounds of the standings.
std::string TextRoundsCarryNoResults(std::size_t textRounds);
// Records of the earlier rounds that read more than one way and were left out.
std::string UnsettledRecords(std::size_t count);
inline constexpr std::string_view kNoNameOnRoster =
    "no name of the earlier rounds is on the roster: is it the same tourney?";

}  // namespace messages

// A text with LF line breaks as a message box shows it: CR LF.
std::string WithCrLf(std::string_view text);

}  // namespace vandrel::tourney
