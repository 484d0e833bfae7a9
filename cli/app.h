#pragma once

#include <span>
#include <string_view>

#include "exit_status.h"

// The whole of vandrel-cli behind its main(): arguments in, exit code out.
namespace vandrel::cli {

// The file descriptors the program works on.
struct Streams {
    int in = 0;
    int out = 1;
    int err = 2;
};

// Runs the command line with `arguments` (after the program's name). Writes to `out` only
// what the arguments ask for (the round, the standings, the help or the version), once it
// is worked out whole: a run refused or in trouble before that writes nothing there.
ExitStatus Run(std::span<const std::string_view> arguments, const Streams& streams = {});

}  // namespace vandrel::cli
