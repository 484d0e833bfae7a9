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
        if (isOption && argument == "--") {
            optionsEnded = true;
        } else if (isOption && argument == "--help") {
            parsed.action = ParsedArguments::Action::kHelp;
            return parsed;
        } else if (isOption && argument == "--version") {
            parsed.action = ParsedArguments::Action::kVersion;
            return parsed;
        } else if (isOption && argument == "--crlf") {
            parsed.options.crlf = true;
        } else if (isOption && (argument == "--seed" || argument.starts_with("--seed="))) {
            std::string_view value;
            if (argument == "--seed") {
                if (i + 1 == arguments.size()) {
                    return UsageError("option '--seed' needs a value");
                }
                value = arguments[++i];
            } else {
                value = argument.substr(std::string_view("--seed=").size());
            }
            if (parsed.options.seed.has_value()) {
                return UsageError("option '--seed' given more than once");
            }
            parsed.options.seed = ParseSeed(value);
            if (!parsed.options.seed.has_value()) {
                return UsageError("invalid seed '" + std::string(value) +
                                  "': expected a decimal number from 0 to 4294967295");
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
    return parsed;
}

}  // namespace vandrel::cli
