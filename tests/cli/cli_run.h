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
    long long fileSizeBytes = -1;      // the largest file the child may write
    long long addressSpaceBytes = -1;  // the child's memory, as `ulimit -v` bounds it
    std::string stdinPath;             // standard input read from this file, not from `input`
    bool stdinClosed = false;          // no standard input at all
    bool stdoutFull = false;           // standard output is /dev/full, where every write fails
    bool stdinTerminal = false;        // `input` typed on a terminal, then Ctrl+D
    std::string user;                  // run as this user, through setpriv (the runner is root)
};

// Runs vandrel-cli with `arguments`, `input` on its standard input. Every run is noted, and
// a failed comparison reports the test's runs so far: exit code, standard output and error.
CliOutcome RunCli(const std::vector<std::string>& arguments, const std::string& input = "",
                  const CliSetup& setup = {});

// Notes a run for that report (cli_report.cpp); RunCli calls it.
void NoteRun(const std::vector<std::string>& arguments, const CliOutcome& outcome);

// A directory removed with all it holds when the test program ends.
struct RemovedAtExit {
    std::string path;
    ~RemovedAtExit();
};

#ifndef _WIN32
// A child started and not yet waited for, its streams going to files.
struct CliChild {
    int pid = -1;
    std::string inPath;  // removed at the end when the runner wrote it
    std::string outPath;
    std::string errPath;
    int terminal = -1;  // the master side of the child's terminal, open until it ends
    int status = -1;    // the wait status once it has ended
};
CliChild StartCli(const std::vector<std::string>& arguments, const std::string& input = "",
                  const CliSetup& setup = {});
// Whether the child has ended, without waiting for it.
bool HasEnded(CliChild& child);
// Waits for the child; its exit status, or 128 + the signal that ended it.
CliOutcome WaitForCli(CliChild& child);
#endif

// A fresh path in the test directory; nothing is there yet.
std::string TempPath(const std::string& name);
std::string WriteFile(const std::string& name, const std::string& bytes);
// Writes `directory`/`name`; returns its path.
std::string WriteFileIn(const std::string& directory, const std::string& name,
                        const std::string& bytes);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
// The names of the files in `directory`, sorted.
std::vector<std::string> FilesIn(const std::string& directory);
void MakeDirectory(const std::string& path);
// A fresh, empty directory in the test directory, for a case that checks what it holds
// afterwards (test cases run at the same time share the test directory).
std::string NewDirectory();

}  // namespace vandrel::testing
