#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The catalogue's part for vandrel-cli: what only the command line says, about its
// arguments, its files and streams. Texts are without the program's name, which the
// command line puts before each ("vandrel-cli: "), and without a line break at the end.
// A file's name comes quoted ("'players.txt'") or as "standard input", as the command line
// names it.
namespace vandrel::tourney::messages::command_line {

inline constexpr std::string_view kProgram = "vandrel-cli";
// The line under a usage error.
inline constexpr std::string_view kTryHelp = "Try 'vandrel-cli --help' for more information.";
inline constexpr std::string_view kOutOfMemory = "out of memory";
inline constexpr std::string_view kWarning = "warning: ";

// Usage errors, the option as the command line spelled it.
std::string UnknownOption(std::string_view argument);
std::string NeedsValue(std::string_view option);
std::string NeedsFileName(std::string_view option);
std::string GivenTwice(std::string_view option);
// "invalid seed 'x': expected a decimal number from 0 to 4294967295".
std::string InvalidValue(std::string_view noun, std::string_view value, std::string_view expected);
std::string MoreThanOneFile(std::string_view first, std::string_view second);
inline constexpr std::string_view kStandingsNeedRounds =
    "--standings needs the earlier rounds: give them with --avoid FILE";
inline constexpr std::string_view kPlayoffOptionsNeedCut =
    "--elimination double, --third-place and --single-grand-final go with --cut N, or with "
    "playoff rounds that keep them";
inline constexpr std::string_view kThirdPlaceNeedsSingle =
    "--third-place is for single elimination: in double elimination the losers' final decides "
    "third place";
inline constexpr std::string_view kSingleGrandFinalNeedsDouble =
    "--single-grand-final is for --elimination double";
inline constexpr std::string_view kStandardInputAvoidedTwice =
    "--avoid - is given twice: standard input holds one text";
inline constexpr std::string_view kStandardInputForBoth =
    "--avoid - and the players both read standard input: name the players' file, or the "
    "earlier round's";

// The program's files and streams; `reason` is the system's words for the error.
std::string CannotRead(std::string_view source, std::string_view reason);
std::string CannotWrite(std::string_view target, std::string_view reason);
std::string CannotWriteStandardOutput(std::string_view reason);
std::string SameFileTwice(std::string_view first, std::string_view second);
// -o names `output`, a file that is read too, as `input`.
std::string OutputIsAnInput(std::string_view output, std::string_view input);
std::string NoEarlierPairings(std::string_view source, std::string_view why);
// A line of the players that holds a NUL byte, or is not UTF-8 (`fault` says how), at
// byte `byte` of line `line` (both from 1).
std::string NulByte(std::string_view source, std::size_t line, std::size_t byte);
std::string NotUtf8(std::string_view source, std::size_t line, std::string_view fault,
                    std::size_t byte);
// A CR alone at byte `byte` of line `line`, in a roster that reads as fewer than two names.
std::string LoneCr(std::string_view source, std::size_t line, std::size_t byte);
std::string ReadingFromKeyboard(std::string_view endKeys);

// The seed of the round written, on a line of its own: "seed: N".
std::string SeedLine(std::uint32_t seed);
// What --version writes.
std::string VersionLine(std::string_view version);

}  // namespace vandrel::tourney::messages::command_line
