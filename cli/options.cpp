/*
 * Walks the command line once from left to right, matches each argument against the option table
 * and lets the matched row's setter write its value into Options. Small helpers find the row,
 * apply the value and word the errors; ParseArguments drives them and returns at the first error,
 * so later arguments go unread. Rules that involve several options run after the walk, when
 * Options is complete.
 */
#include "options.h"

#include <utility>
#include <vector>

#include "messages_cli.h"
#include "option_table.h"
#include "pairings.h"

namespace vandrel::cli {
namespace {

namespace say = tourney::messages::command_line;

ParsedArguments UsageError(std::string error) {
    ParsedArguments parsed;
    parsed.action = ParsedArguments::Action::kUsageError;
    parsed.error = std::move(error);
    return parsed;
}

// "text, csv or json".
std::string Listed(std::span<const std::string_view> choices) {
    std::string listed;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // The separator goes before each item: of three choices, the first gets none, the second
        // ", " and the third, where i + 1 equals the size, " or ".
        listed.append(i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ").append(choices[i]);
    }
    return listed;
}

std::string Invalid(const OptionSpec& option, std::string_view value) {
    const std::string expected =
        option.choices.empty() ? FilledIn(option.expected) : Listed(option.choices);
    return say::InvalidValue(option.noun, value, expected);
}

// The option that `argument` names, with its value when it follows the long name after
// '=' (only for options that take one); nullptr for none.
const OptionSpec* Find(std::string_view argument, std::optional<std::string_view>& inlineValue) {
    for (const OptionSpec& option : OptionTable()) {
        // A short name matches only an argument of exactly two characters, so a value glued to it,
        // as in "-oFILE", is not recognised. The leading '-' was already checked by
        // ParseArguments.
        if (argument == option.name ||
            (option.shortName != 0 && argument.size() == 2 && argument[1] == option.shortName)) {
            return &option;
        }
        // The character after the name must be '=', so "--seeds=1" does not match "--seed"; the
        // size test keeps that index in range. "--seed=" yields an empty value, which still counts
        // as given.
        if (!option.argument.empty() && argument.starts_with(option.name) &&
            argument.size() > option.name.size() && argument[option.name.size()] == '=') {
            inlineValue = argument.substr(option.name.size() + 1);
            return &option;
        }
    }
    return nullptr;
}

// Records `value` for `option`, named `name` on the command line; returns an error, or ""
// when it is taken. A value given twice would contradict the first.
std::string Take(const OptionSpec& option, std::string_view name, std::string_view value,
                 bool givenBefore, Options& options) {
    if (givenBefore && !option.repeatable && !option.argument.empty()) {
        return say::GivenTwice(name);
    }
    if (option.fileName && value.empty()) {
        return say::NeedsFileName(name);
    }
    // The setter is called without a null test, so every kRun row needs one.
    if (!option.set(options, value)) {
        return Invalid(option, value);
    }
    return {};
}

}  // namespace

std::optional<std::uint32_t> ParseSeed(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so the value stays small before the next multiplication and a
        // long run of digits cannot wrap it. Leading zeros are accepted: "007" gives 7.
        if (value > tourney::kMaxSeed) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

ParsedArguments ParseArguments(std::span<const std::string_view> arguments) {
    ParsedArguments parsed;
    const std::span<const OptionSpec> table = OptionTable();
    // One flag per row, so an option's short and long names count as the same option.
    std::vector<bool> given(table.size(), false);
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A lone "-" is too short to be an option and is taken as the file operand.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        std::optional<std::string_view> inlineValue;
        const OptionSpec* option = isOption ? Find(argument, inlineValue) : nullptr;
        if (isOption && argument == "--") {
            optionsEnded = true;
        } else if (option != nullptr && option->action != ParsedArguments::Action::kRun) {
            // Returns ahead of the checks below, so options that do not go together do not stop
            // --help.
            parsed.action = option->action;
            return parsed;
        } else if (option != nullptr) {
            const std::string_view name = argument.substr(0, argument.find('='));
            if (!option->argument.empty() && !inlineValue.has_value()) {
                if (i + 1 == arguments.size()) {
                    return UsageError(say::NeedsValue(name));
                }
                // Taken whatever it looks like, even "--" or another option's name; advancing i
                // keeps the loop from reading it again.
                inlineValue = arguments[++i];
            }
            // Find returns a pointer into the table, so the difference is the row's index. This
            // needs OptionTable to return the same storage on each call.
            const auto row = static_cast<std::size_t>(option - table.data());
            if (std::string error =
                    Take(*option, name, inlineValue.value_or(""), given[row], parsed.options);
                !error.empty()) {
                return UsageError(std::move(error));
            }
            given[row] = true;
        } else if (isOption) {
            return UsageError(say::UnknownOption(argument));
        } else if (parsed.options.file.has_value()) {
            return UsageError(say::MoreThanOneFile(*parsed.options.file, argument));
        } else {
            parsed.options.file = std::string(argument);
        }
    }
    // Runs in table order, not in the order typed, so of two failing checks the one in the earlier
    // row is reported.
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (given[row] && table[row].check != nullptr) {
            if (const std::string_view error = table[row].check(parsed.options); !error.empty()) {
                return UsageError(std::string(error));
            }
        }
    }
    return parsed;
}

}  // namespace vandrel::cli
