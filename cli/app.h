#pragma once

#include <span>
#include <string_view>

// The whole of vandrel-cli behind its main(): arguments in, exit code out.
namespace vandrel::cli {

// Exit codes.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitRefused = 1;  // too few lines, duplicates, text that is not UTF-8
inline constexpr int kExitTrouble = 2;  // usage error, unreadable FILE, unwritable output

// The file descriptors the program works on.
struct Streams {
    int in = 0;
    int out = 1;
    int err = 2;
};

// Runs the command line with `arguments` (after the program's name). Writes nothing to
// `out` unless the draw succeeded.
int Run(std::span<const std::string_view> arguments, const Streams& streams = {});

}  // namespace vandrel::cli
