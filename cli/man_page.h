#pragma once

#include <optional>
#include <string>
#include <string_view>

// The man page of vandrel-cli: docs/vandrel-cli.1.in with its synopsis, its options and its
// exit statuses made from the option table (option_table.h), in mdoc.
namespace vandrel::cli {

// `page` with each line "@SYNOPSIS@", "@OPTIONS@" and "@EXIT_STATUS@" replaced by what the
// table says, and @PROJECT_VERSION@ by `version`; nothing when a marker is missing.
std::optional<std::string> ManPage(std::string_view page, std::string_view version);

}  // namespace vandrel::cli
