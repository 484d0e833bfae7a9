#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

// The name of the -o file's temporary, ".vandrel-PID-N" in the target's directory, on both
// platforms: the process that made it, then which of its attempts. The name is how a later
// run tells the temporary of a process that is gone, to remove it.
namespace vandrel::cli::platform {

inline constexpr std::string_view kTemporaryPrefix = ".vandrel-";

inline std::string TemporaryName(std::uint64_t process, int attempt) {
    return std::string(kTemporaryPrefix) + std::to_string(process) + "-" + std::to_string(attempt);
}

// The process that made the temporary named `name`, or 0 when `name` is no temporary's.
inline std::uint64_t TemporaryOwner(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix)) {
        return 0;
    }
    name.remove_prefix(kTemporaryPrefix.size());
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !digits(name.substr(0, dash)) ||
        !digits(name.substr(dash + 1))) {
        return 0;
    }
    std::uint64_t owner = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, owner);
    return error == std::errc{} && end == name.data() + dash ? owner : 0;
}

}  // namespace vandrel::cli::platform
