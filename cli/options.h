#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats.h"
#include "generate.h"
#include "playoffs/bracket.h"
#include "points.h"
#include "standings/tiebreaks.h"

// The command line of vandrel-cli, read as the option table (option_table.h) defines it.
namespace vandrel::cli {

using tourney::Format;
using tourney::PairBy;

struct Options {
    std::optional<std::uint32_t> seed;  // absent: the milliseconds since the system started
    std::optional<Format> format;       // absent: text
    bool crlf = false;
    std::optional<std::string> output;           // absent or "-": standard output
    std::vector<std::string> avoid;              // files of earlier rounds
    bool allowRepeats = false;                   // a later round may repeat when none avoids all
    bool allowNeedHost = false;                  // ... or have more pairs that need a host
    std::optional<PairBy> pairBy;                // absent: at random
    bool standings = false;                      // the standings after the --avoid rounds, no draw
    std::optional<tourney::PointScheme> points;  // absent: the tourney file's, or 1,0.5,0,1
    std::optional<tourney::TiebreakChoice> tiebreaks;  // absent: the usual order
    // Why --tiebreaks' value is refused, said once every argument is read; else empty.
    std::string tiebreaksRefused;
    std::optional<std::string> file;  // absent or "-": standard input
    // The playoffs: the players cut in (absent: no playoffs, or those the rounds keep) and
    // the bracket's options.
    std::optional<std::size_t> cut;
    std::optional<tourney::playoffs::Elimination> elimination;  // absent: single
    bool thirdPlace = false;
    bool singleGrandFinal = false;
};

struct ParsedArguments {
    enum class Action { kRun, kHelp, kVersion, kUsageError };
    Action action = Action::kRun;
    Options options;
    std::string error;  // for kUsageError: what is wrong, without the program's name
};

// Parses the arguments after the program's name. Options may come before or after FILE;
// "--" ends the options; an option's value may follow as the next argument or, for the
// long forms, after '=' ("--seed N", "--seed=N"). A value given twice is a usage error,
// unless the option is repeatable; an option without a value may be given again. --help
// (-h) and --version (-V) act as soon as they are met, unless an earlier argument was
// wrong.
ParsedArguments ParseArguments(std::span<const std::string_view> arguments);

// A decimal number from 0 to tourney::kMaxSeed, digits only.
std::optional<std::uint32_t> ParseSeed(std::string_view text);

}  // namespace vandrel::cli
