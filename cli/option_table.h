#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exit_status.h"
#include "options.h"

// Every option of vandrel-cli, defined once: its names, its argument, its default, its words
// in --help and in the man page, the exit statuses it can cause and how it sets Options. The
// parser (options.cpp), --help (usage.cpp), the man page (man_page.cpp) and the test of the
// README read them from here, so adding an option is a row of kOptions and its setter.
//
// Words are written in a small markup, which each renderer shows its own way:
// - `--pair-by score` in backquotes names an option (and its value): plain in --help, in
//   backquotes in the README, marked up with Fl and Cm in the man page;
// - {default} stands for the row's default, {max_seed} for the largest seed.
// The man words are mdoc lines besides.
namespace vandrel::cli {

// Where an option stands in one of the synopsis's two forms: kChooses is the option that
// makes the form what it is, shown first.
enum class InForm { kAbsent, kOptional, kRequired, kChooses };

struct ExitCause {
    ExitStatus status;
    std::string_view words;  // as the exit lists name it: "no round that avoids ..."
};

// Records an option's value (empty for an option that takes none); false when the value is
// not one it takes.
using Setter = bool (*)(Options& options, std::string_view value);
// A usage error that shows only once every argument is read (what else the option needs),
// or "" when there is none.
using Check = std::string_view (*)(const Options& options);

struct OptionSpec {
    std::string_view name{};  // "--seed"
    char shortName = 0;       // 'o' for -o; 0 for none
    // What the option takes, as --help names it ("N", "FILE"); empty for none. The value may
    // follow as the next argument or, after the long name, behind '='.
    std::string_view argument{};
    std::string_view manArgument{};  // as the man page's words name it; empty: `argument`
    // The only values taken, shown in the synopsis instead of `argument`.
    std::span<const std::string_view> choices{};
    std::string_view defaultValue{};  // what counts without the option, as typed; may be empty
    std::string_view noun{};          // of a usage error: "invalid seed 'x': expected ..."
    std::string_view expected{};      // ... what is expected; for `choices`, they are
    bool fileName = false;            // the value names a file, so it may not be empty
    bool repeatable = false;          // a value may be given more than once
    InForm draw = InForm::kAbsent;    // in the form that draws a round
    InForm standings = InForm::kAbsent;
    // kHelp and kVersion act as soon as they are met; kRun options set `Options`.
    ParsedArguments::Action action = ParsedArguments::Action::kRun;
    std::string_view help{};  // --help's words, broken into lines as shown
    std::string_view man{};   // the man page's words, mdoc
    std::span<const ExitCause> exits{};
    Setter set = nullptr;
    Check check = nullptr;
};

// Every option, in the order --help and the man page show them.
std::span<const OptionSpec> OptionTable();

// What the players' FILE is called, in --help and in the man page.
inline constexpr std::string_view kFileOperand = "FILE";
inline constexpr std::string_view kFileOperandInManPage = "file";

// An exit status and what causes it besides the options.
struct ExitStatusSpec {
    ExitStatus status;
    std::string_view help;  // --help's few words before the causes; may be empty
    std::string_view man;   // the man page's sentence before the causes; may be empty
    std::span<const std::string_view> causes;
};

std::span<const ExitStatusSpec> ExitStatusTable();

// What causes `status`: its own causes, then the options', in the table's order.
std::vector<std::string_view> CausesOf(const ExitStatusSpec& status);

// `words` with {default} (as `defaultValue`) and {max_seed} filled in.
std::string FilledIn(std::string_view words, std::string_view defaultValue = {});

// How an option is named where one name is enough: "-o" when it has a short name.
std::string ShortestName(const OptionSpec& option);

}  // namespace vandrel::cli
