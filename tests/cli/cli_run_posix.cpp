#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "cli_run.h"

namespace vandrel::testing {

CliOutcome RunCli(const std::vector<std::string>& arguments, const std::string& input,
                  const CliSetup& setup) {
    const bool ownInput = setup.stdinPath.empty();
    const std::string inPath = ownInput ? WriteFile("in", input) : setup.stdinPath;
    const std::string outPath = TempPath("out");
    const std::string errPath = TempPath("err");
    std::vector<char*> argv;
    static std::string cli = VANDREL_CLI_PATH;
    argv.push_back(cli.data());
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::open(inPath.c_str(), O_RDONLY), 0);
        ::dup2(setup.stdoutFull ? ::open("/dev/full", O_WRONLY)
                                : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
               1);
        ::dup2(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        if (setup.stdinClosed) {
            ::close(0);
        }
        if (setup.fileSizeBytes >= 0) {
            const rlimit limit{static_cast<rlim_t>(setup.fileSizeBytes),
                               static_cast<rlim_t>(setup.fileSizeBytes)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails with EFBIG instead
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    CliOutcome outcome;
    outcome.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = ReadFile(outPath);
    outcome.err = ReadFile(errPath);
    // Some inputs and outputs are tens of megabytes: none is kept after the run.
    for (const std::string& path : {outPath, errPath}) {
        ::unlink(path.c_str());
    }
    if (ownInput) {
        ::unlink(inPath.c_str());
    }
    return outcome;
}

}  // namespace vandrel::testing
