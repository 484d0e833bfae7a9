#pragma once

// The exit statuses of vandrel-cli. What causes each is listed once, in the option table
// (option_table.cpp), from which --help, the man page and the README's list come.
namespace vandrel::cli {

// Unscoped so that main() returns it as it is; nothing converts an int back to it.
enum ExitStatus : int {
    kExitSuccess = 0,  // the round or the standings written
    kExitRefused = 1,  // the input refused: a roster or a history to mend
    kExitTrouble = 2,  // the command line, a file, a stream or the memory stood in the way
};

}  // namespace vandrel::cli
