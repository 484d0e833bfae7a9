#pragma once

#include <string>
#include <vector>

// What --help shows, and the README's forms of its synopsis and exit list, all from the
// option table (option_table.h).
namespace vandrel::cli {

// The text of --help: no line wider than a terminal's 80 columns.
std::string HelpText();

// The synopsis's forms, one line each: "vandrel-cli [--seed N] ... [FILE]".
std::vector<std::string> SynopsisForms();

// The exit statuses as one paragraph, "Exit status: 0 ...; 1 ...; 2 ...", on one line, the
// options named in backquotes for the README (`markdown`) or as they are typed.
std::string ExitStatusParagraph(bool markdown);

}  // namespace vandrel::cli
