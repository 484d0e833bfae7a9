#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The command line of vandrel-cli: [--seed N] [--crlf] [FILE].
namespace vandrel::cli {

struct Options {
    std::optional<std::uint32_t> seed;  // absent: the milliseconds since the system started
    bool crlf = false;
    std::optional<std::string> file;  // absent or "-": standard input
};

struct ParsedArguments {
    enum class Action { kRun, kHelp, kVersion, kUsageError };
    Action action = Action::kRun;
    Options options;
    std::string error;  // for kUsageError: what is wrong, without the program's name
};

// Parses the arguments after the program's name. Options may come before or after FILE;
// "--" ends the options; "--seed N" and "--seed=N" are both accepted. --help and
// --version act as soon as they are met, unless an earlier argument was wrong.
ParsedArguments ParseArguments(std::span<const std::string_view> arguments);

// A decimal number from 0 to 4294967295, digits only.
std::optional<std::uint32_t> ParseSeed(std::string_view text);

}  // namespace vandrel::cli
