#pragma once

#include <string>
#include <vector>

// Runs the built vandrel-cli as a child process, the way a script does: natively with
// fork and exec (cli_run_posix.cpp), or vandrel-cli.exe with CreateProcess under Wine
// (cli_run_windows.cpp). Files live in a directory of the test's own.
namespace vandrel::testing {

struct CliOutcome {
    int exit = -1;
    std::string out;
    std::string err;
};

// How the child is set up beyond its arguments and input. POSIX only; the Windows
// runner starts every child the plain way.
struct CliSetup {
    long long fileSizeBytes = -1;  // the largest file the child may write
    std::string stdinPath;         // standard input read from this file, not from `input`
    bool stdinClosed = false;      // no standard input at all
    bool stdoutFull = false;       // standard output is /dev/full, where every write fails
};

// Runs vandrel-cli with `arguments`, `input` on its standard input.
CliOutcome RunCli(const std::vector<std::string>& arguments, const std::string& input = "",
                  const CliSetup& setup = {});

// A fresh path in the test directory; nothing is there yet.
std::string TempPath(const std::string& name);
std::string WriteFile(const std::string& name, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
// The names of the files in the directory of `path` that start with its file name.
std::vector<std::string> FilesStartingWith(const std::string& path);
void MakeDirectory(const std::string& path);

}  // namespace vandrel::testing
