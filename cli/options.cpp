#include "options.h"

#include <utility>

namespace vandrel::cli {
namespace {

ParsedArguments UsageError(std::string error) {
    ParsedArguments parsed;
    parsed.action = ParsedArguments::Action::kUsageError;
    parsed.error = std::move(error);
    return parsed;
}

std::optional<Format> ParseFormat(std::string_view text) {
    if (text == "text") {
        return Format::kText;
    }
    if (text == "csv") {
        return Format::kCsv;
    }
    if (text == "json") {
        return Format::kJson;
    }
    return std::nullopt;
}

std::optional<PairBy> ParsePairBy(std::string_view text) {
    if (text == "random") {
        return PairBy::kRandom;
    }
    if (text == "score") {
        return PairBy::kScore;
    }
    return std::nullopt;
}

// The options that take a value, by every name they answer to.
enum class Valued { kNone, kSeed, kFormat, kOutput, kAvoid, kPoints, kPairBy };

struct ValuedName {
    std::string_view name;
    Valued option;
};

constexpr ValuedName kValuedNames[] = {
    {"--seed", Valued::kSeed},      {"--format", Valued::kFormat}, {"--output", Valued::kOutput},
    {"-o", Valued::kOutput},        {"--avoid", Valued::kAvoid},   {"--points", Valued::kPoints},
    {"--pair-by", Valued::kPairBy},
};

// Which valued option `argument` is, and its value when given after '='.
Valued FindValued(std::string_view argument, std::optional<std::string_view>& inlineValue) {
    for (const ValuedName& valued : kValuedNames) {
        if (argument == valued.name) {
            return valued.option;
        }
        if (valued.name.starts_with("--") && argument.starts_with(valued.name) &&
            argument.size() > valued.name.size() && argument[valued.name.size()] == '=') {
            inlineValue = argument.substr(valued.name.size() + 1);
            return valued.option;
        }
    }
    return Valued::kNone;
}

// Records `value` for `option`; returns an error message, or "" when it is taken.
std::string Take(Valued option, std::string_view name, std::string_view value, Options& options) {
    const std::string twice = "option '" + std::string(name) + "' given more than once";
    switch (option) {
        case Valued::kSeed:
            if (options.seed.has_value()) {
                return twice;
            }
            options.seed = ParseSeed(value);
            if (!options.seed.has_value()) {
                return "invalid seed '" + std::string(value) +
                       "': expected a decimal number from 0 to 4294967295";
            }
            return {};
        case Valued::kFormat: {
            if (options.format.has_value()) {
                return twice;
            }
            const std::optional<Format> format = ParseFormat(value);
            if (!format.has_value()) {
                return "invalid format '" + std::string(value) + "': expected text, csv or json";
            }
            options.format = format;
            return {};
        }
        case Valued::kOutput:
            if (options.output.has_value()) {
                return twice;
            }
            if (value.empty()) {
                return "option '" + std::string(name) + "' needs a file name";
            }
            options.output = std::string(value);
            return {};
        case Valued::kAvoid:
            if (value.empty()) {
                return "option '" + std::string(name) + "' needs a file name";
            }
            options.avoid.emplace_back(value);
            return {};
        case Valued::kPoints:
            if (options.points.has_value()) {
                return twice;
            }
            options.points = tourney::ParsePointScheme(value);
            if (!options.points.has_value()) {
                return "invalid points '" + std::string(value) +
                       "': expected W,D,L,F, four whole or half numbers such as 3,1,0,3";
            }
            return {};
        case Valued::kPairBy:
            if (options.pairBy.has_value()) {
                return twice;
            }
            options.pairBy = ParsePairBy(value);
            if (!options.pairBy.has_value()) {
                return "invalid pairing '" + std::string(value) + "': expected random or score";
            }
            return {};
        case Valued::kNone:
            break;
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
        if (value > UINT32_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

ParsedArguments ParseArguments(std::span<const std::string_view> arguments) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        std::optional<std::string_view> inlineValue;
        const Valued valued = isOption ? FindValued(argument, inlineValue) : Valued::kNone;
        if (isOption && argument == "--") {
            optionsEnded = true;
        } else if (isOption && (argument == "--help" || argument == "-h")) {
            parsed.action = ParsedArguments::Action::kHelp;
            return parsed;
        } else if (isOption && (argument == "--version" || argument == "-V")) {
            parsed.action = ParsedArguments::Action::kVersion;
            return parsed;
        } else if (isOption && argument == "--crlf") {
            parsed.options.crlf = true;
        } else if (isOption && argument == "--allow-repeats") {
            parsed.options.allowRepeats = true;
        } else if (isOption && argument == "--standings") {
            parsed.options.standings = true;
        } else if (isOption && argument == "--allow-need-host") {
            parsed.options.allowNeedHost = true;
        } else if (valued != Valued::kNone) {
            const std::string_view name = argument.substr(0, argument.find('='));
            if (!inlineValue.has_value()) {
                if (i + 1 == arguments.size()) {
                    return UsageError("option '" + std::string(name) + "' needs a value");
                }
                inlineValue = arguments[++i];
            }
            if (std::string error = Take(valued, name, *inlineValue, parsed.options);
                !error.empty()) {
                return UsageError(std::move(error));
            }
        } else if (isOption) {
            return UsageError("unknown option '" + std::string(argument) + "'");
        } else if (parsed.options.file.has_value()) {
            return UsageError("more than one FILE given ('" + *parsed.options.file + "' and '" +
                              std::string(argument) + "')");
        } else {
            parsed.options.file = std::string(argument);
        }
    }
    if (parsed.options.standings && parsed.options.avoid.empty()) {
        return UsageError("--standings needs the earlier rounds: give them with --avoid FILE");
    }
    return parsed;
}

}  // namespace vandrel::cli
