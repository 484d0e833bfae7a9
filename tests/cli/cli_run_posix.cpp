#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "cli_run.h"

namespace vandrel::testing {
namespace {

// The terminal a child reads its input from: the runner types on the master side.
struct Terminal {
    int master = -1;
    std::string slavePath;
};

Terminal OpenTerminal() {
    Terminal terminal;
    terminal.master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal.master >= 0 && ::grantpt(terminal.master) == 0 &&
        ::unlockpt(terminal.master) == 0) {
        terminal.slavePath = ::ptsname(terminal.master);
    }
    return terminal;
}

// A copy of the program in a directory of its own under /tmp, which another user can reach
// wherever the build tree is (a home directory may be closed to them).
std::string ReachableCopyOfCli() {
    char path[] = "/tmp/vandrel-cli-XXXXXX";
    if (::mkdtemp(path) == nullptr) {
        return VANDREL_CLI_PATH;
    }
    static const RemovedAtExit directory{path};
    ::chmod(path, 0755);
    const std::string copy = directory.path + "/vandrel-cli";
    std::filesystem::copy_file(VANDREL_CLI_PATH, copy);
    ::chmod(copy.c_str(), 0755);
    return copy;
}

std::vector<char*> Argv(const std::vector<std::string>& arguments, const CliSetup& setup) {
    static std::string cli = VANDREL_CLI_PATH;
    static std::string reachableCli;
    static std::string setpriv = "/usr/bin/setpriv";
    static std::string clearGroups = "--clear-groups";
    std::vector<char*> argv;
    if (!setup.user.empty()) {
        static std::string reuid;
        static std::string regid;
        const passwd* user = ::getpwnam(setup.user.c_str());
        // An unknown user is left to setpriv to refuse.
        reuid = "--reuid=" + (user != nullptr ? std::to_string(user->pw_uid) : setup.user);
        regid = "--regid=" + (user != nullptr ? std::to_string(user->pw_gid) : setup.user);
        argv.insert(argv.end(), {setpriv.data(), reuid.data(), regid.data(), clearGroups.data()});
        if (reachableCli.empty()) {
            reachableCli = ReachableCopyOfCli();
        }
        argv.push_back(reachableCli.data());
    } else {
        argv.push_back(cli.data());
    }
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

CliChild StartCli(const std::vector<std::string>& arguments, const std::string& input,
                  const CliSetup& setup) {
    CliChild started;
    const bool ownInput = setup.stdinPath.empty() && !setup.stdinTerminal;
    started.inPath = ownInput ? WriteFile("in", input) : setup.stdinPath;
    started.outPath = TempPath("out");
    started.errPath = TempPath("err");
    const Terminal terminal = setup.stdinTerminal ? OpenTerminal() : Terminal{};
    if (setup.stdinTerminal) {
        started.inPath = terminal.slavePath;
    }
    std::vector<char*> argv = Argv(arguments, setup);
    const pid_t child = ::fork();
    if (child == 0) {
        if (setup.stdinTerminal) {
            ::setsid();  // the terminal becomes the child's own
        }
        ::dup2(::open(started.inPath.c_str(), O_RDONLY), 0);
        ::dup2(setup.stdoutFull
                   ? ::open("/dev/full", O_WRONLY)
                   : ::open(started.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
               1);
        ::dup2(::open(started.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        if (setup.stdinClosed) {
            ::close(0);
        }
        if (setup.fileSizeBytes >= 0) {
            // SIGXFSZ keeps its default action: the program itself must turn it into EFBIG.
            const rlimit limit{static_cast<rlim_t>(setup.fileSizeBytes),
                               static_cast<rlim_t>(setup.fileSizeBytes)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (setup.addressSpaceBytes >= 0) {
            const rlimit limit{static_cast<rlim_t>(setup.addressSpaceBytes),
                               static_cast<rlim_t>(setup.addressSpaceBytes)};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    started.pid = child;
    if (setup.stdinTerminal) {
        // Typed after the child opened the terminal or before: the terminal holds it. A line
        // of its own, then Ctrl+D at its start, ends the input.
        std::string typed = input;
        if (!typed.empty() && typed.back() != '\n') {
            typed += '\n';
        }
        typed += '\x04';
        if (::write(terminal.master, typed.data(), typed.size()) !=
            static_cast<ssize_t>(typed.size())) {
            std::perror("typing on the child's terminal");
        }
        started.terminal = terminal.master;
    }
    if (!ownInput) {
        started.inPath.clear();
    }
    return started;
}

bool HasEnded(CliChild& child) {
    int status = 0;
    if (child.status < 0 && ::waitpid(child.pid, &status, WNOHANG) == child.pid) {
        child.status = status;
    }
    return child.status >= 0;
}

CliOutcome WaitForCli(CliChild& child) {
    if (child.status < 0) {
        ::waitpid(child.pid, &child.status, 0);
    }
    const int status = child.status;
    if (child.terminal >= 0) {
        ::close(child.terminal);
    }
    CliOutcome outcome;
    outcome.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = ReadFile(child.outPath);
    outcome.err = ReadFile(child.errPath);
    // Some inputs and outputs are tens of megabytes: none is kept after the run.
    for (const std::string& path : {child.inPath, child.outPath, child.errPath}) {
        if (!path.empty()) {
            ::unlink(path.c_str());
        }
    }
    return outcome;
}

CliOutcome RunCli(const std::vector<std::string>& arguments, const std::string& input,
                  const CliSetup& setup) {
    CliChild child = StartCli(arguments, input, setup);
    CliOutcome outcome = WaitForCli(child);
    NoteRun(arguments, outcome);
    return outcome;
}

}  // namespace vandrel::testing
