// -o FILE against what sits at FILE, and signals during a big write: the built binary as a
// child process, on Linux, where links, FIFOs, file modes, other users, size limits and
// signals exist.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "cli_run.h"

namespace vandrel::testing {
namespace {

namespace fs = std::filesystem;

const std::string kRoster = "Anna\nBob*\nCleo\nDan*\nEve\n";
const std::string kDraw = "Cleo vs. Dan\nAnna vs. Bob\nEve gets a free round.\n";
const std::string kOld = "an older draw\n";

// A fresh directory, open to every user, for one case's files: under /tmp, which user nobody
// can reach wherever the build tree is.
std::string CaseDirectory() {
    static const RemovedAtExit root = [] {
        char path[] = "/tmp/vandrel-output-XXXXXX";
        EXPECT_NE(::mkdtemp(path), nullptr);
        ::chmod(path, 0755);
        return RemovedAtExit{path};
    }();
    static int cases = 0;
    const std::string path = root.path + "/" + std::to_string(cases++);
    MakeDirectory(path);
    ::chmod(path.c_str(), 0777);
    return path;
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

std::string Write(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    EXPECT_GE(fd, 0) << path;
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    ::chmod(path.c_str(), mode);  // whatever the umask
    return path;
}

// What sits at the -o target, what vandrel-cli must do with it, and how the directory must
// look afterwards. The draw is --seed 0 of kRoster unless `roster` says otherwise.
struct Target {
    const char* name;
    // Makes the files in `dir`; returns the -o argument.
    std::function<std::string(const std::string& dir)> make;
    int exit = 0;
    std::string reason;  // after "cannot write 'ARG': ", when exit is 2
    // Checks `dir` after the run (-o argument `target`).
    std::function<void(const std::string& dir, const std::string& target)> check;
    CliSetup setup = {};
    std::string roster = kRoster;
    bool needsRoot = false;  // sets up what only root may, or runs as another user
};

class OutputTargets : public ::testing::TestWithParam<Target> {};

TEST_P(OutputTargets, AreWrittenAsTheShellWouldWriteThem) {
    const Target& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to set up files or to run as user nobody";
    }
    const std::string dir = CaseDirectory();
    const std::string target = c.make(dir);
    const CliOutcome o = RunCli({"--seed", "0", "-o", target}, c.roster, c.setup);
    EXPECT_EQ(o.exit, c.exit) << o.err;
    EXPECT_EQ(o.out, "");
    const std::string refusal =
        c.exit == 0 ? "" : "vandrel-cli: cannot write '" + target + "': " + c.reason + "\n";
    EXPECT_EQ(o.err, "seed: 0\n" + refusal);
    c.check(dir, target);
    for (const std::string& name : FilesIn(dir)) {
        EXPECT_FALSE(name.starts_with(".vandrel-")) << "temporary file left: " << name;
    }
}

std::string LargeRoster() {
    std::string roster;
    for (int i = 0; i < 100; ++i) {
        roster += "player " + std::to_string(i) + "\n";
    }
    return roster;
}

CliSetup AsNobody() {
    CliSetup setup;
    setup.user = "nobody";
    return setup;
}

CliSetup FilesUpTo(long long bytes) {
    CliSetup setup;
    setup.fileSizeBytes = bytes;
    return setup;
}

INSTANTIATE_TEST_SUITE_P(
    Output, OutputTargets,
    ::testing::Values(
        Target{"symbolic_link",
               [](const std::string& dir) {
                   Write(dir + "/real.txt", kOld);
                   EXPECT_EQ(::symlink("real.txt", (dir + "/link.txt").c_str()), 0);
                   return dir + "/link.txt";
               },
               0, "",
               [](const std::string& dir, const std::string& target) {
                   EXPECT_EQ(fs::read_symlink(target), "real.txt");
                   EXPECT_EQ(ReadFile(dir + "/real.txt"), kDraw);
                   EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"link.txt", "real.txt"}));
               }},
        Target{"dangling_symbolic_link_into_another_directory",
               [](const std::string& dir) {
                   MakeDirectory(dir + "/rounds");
                   EXPECT_EQ(::symlink("rounds/new.txt", (dir + "/link.txt").c_str()), 0);
                   return dir + "/link.txt";
               },
               0, "",
               [](const std::string& dir, const std::string& target) {
                   EXPECT_EQ(fs::read_symlink(target), "rounds/new.txt");
                   EXPECT_EQ(ReadFile(dir + "/rounds/new.txt"), kDraw);
                   EXPECT_EQ(FilesIn(dir + "/rounds"), std::vector<std::string>{"new.txt"});
               }},
        Target{"mode_0600_kept",
               [](const std::string& dir) { return Write(dir + "/private.txt", kOld, 0600); }, 0,
               "",
               [](const std::string& /*dir*/, const std::string& target) {
                   EXPECT_EQ(ReadFile(target), kDraw);
                   EXPECT_EQ(StatOf(target).st_mode & 07777, 0600U);
               }},
        Target{"owner_and_group_kept",
               [](const std::string& dir) {
                   const std::string path = Write(dir + "/theirs.txt", kOld, 0666);
                   EXPECT_EQ(::chown(path.c_str(), 65534, 65534), 0);
                   return path;
               },
               0,
               "",
               [](const std::string& /*dir*/, const std::string& target) {
                   EXPECT_EQ(ReadFile(target), kDraw);
                   EXPECT_EQ(StatOf(target).st_uid, 65534U);
                   EXPECT_EQ(StatOf(target).st_gid, 65534U);
               },
               {},
               kRoster,
               true},
        Target{"read_only_refused_for_another_user",
               [](const std::string& dir) { return Write(dir + "/read-only.txt", kOld, 0444); }, 2,
               "Permission denied",
               [](const std::string& dir, const std::string& target) {
                   EXPECT_EQ(ReadFile(target), kOld);
                   EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"read-only.txt"});
               },
               AsNobody(), kRoster, true},
        Target{"writable_file_in_a_closed_directory_written_in_place",
               [](const std::string& dir) {
                   const std::string path = Write(dir + "/open.txt", kOld, 0666);
                   ::chmod(dir.c_str(), 0555);
                   return path;
               },
               0, "",
               [](const std::string& dir, const std::string& target) {
                   EXPECT_EQ(ReadFile(target), kDraw);
                   EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"open.txt"});
               },
               AsNobody(), kRoster, true},
        Target{"hard_link_kept",
               [](const std::string& dir) {
                   const std::string path = Write(dir + "/one.txt", kOld);
                   EXPECT_EQ(::link(path.c_str(), (dir + "/other.txt").c_str()), 0);
                   return path;
               },
               0, "",
               [](const std::string& dir, const std::string& target) {
                   EXPECT_EQ(ReadFile(dir + "/other.txt"), kDraw);
                   EXPECT_EQ(StatOf(target).st_nlink, 2U);
                   EXPECT_EQ(StatOf(target).st_ino, StatOf(dir + "/other.txt").st_ino);
               }},
        Target{"character_device_written_through",
               [](const std::string& dir) {
                   const std::string path = dir + "/null";
                   EXPECT_EQ(::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
                   return path;
               },
               0,
               "",
               [](const std::string& /*dir*/, const std::string& target) {
                   EXPECT_TRUE(S_ISCHR(StatOf(target).st_mode));
               },
               {},
               kRoster,
               true},
        Target{"descriptor_not_open_refused",
               [](const std::string& /*dir*/) { return std::string("/dev/fd/1000"); }, 2,
               "Bad file descriptor",
               [](const std::string& dir, const std::string& /*target*/) {
                   EXPECT_EQ(FilesIn(dir), std::vector<std::string>{});
               }},
        Target{"directory_with_a_slash_refused",
               [](const std::string& dir) {
                   MakeDirectory(dir + "/adir");
                   return dir + "/adir/";
               },
               2, "Is a directory",
               [](const std::string& dir, const std::string& /*target*/) {
                   EXPECT_EQ(FilesIn(dir + "/adir"), std::vector<std::string>{});
               }},
        Target{"size_limit_keeps_the_old_file",
               [](const std::string& dir) { return Write(dir + "/limited.txt", kOld); }, 2,
               "File too large",
               [](const std::string& dir, const std::string& target) {
                   EXPECT_EQ(ReadFile(target), kOld);
                   EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"limited.txt"});
               },
               FilesUpTo(300), LargeRoster()},
        Target{"size_limit_leaves_no_new_file",
               [](const std::string& dir) { return dir + "/new.txt"; }, 2, "File too large",
               [](const std::string& dir, const std::string& /*target*/) {
                   EXPECT_EQ(FilesIn(dir), std::vector<std::string>{});
               },
               FilesUpTo(300), LargeRoster()},
        Target{"longest_name_new",
               [](const std::string& dir) { return dir + "/" + std::string(255, 'n'); }, 0, "",
               [](const std::string& /*dir*/, const std::string& target) {
                   EXPECT_EQ(ReadFile(target), kDraw);
               }},
        Target{
            "longest_name_replaced",
            [](const std::string& dir) { return Write(dir + "/" + std::string(255, 'r'), kOld); },
            0, "",
            [](const std::string& /*dir*/, const std::string& target) {
                EXPECT_EQ(ReadFile(target), kDraw);
            }},
        Target{"name_too_long_refused",
               [](const std::string& dir) { return dir + "/" + std::string(256, 'x'); }, 2,
               "File name too long",
               [](const std::string& dir, const std::string& /*target*/) {
                   EXPECT_EQ(FilesIn(dir), std::vector<std::string>{});
               }}),
    [](const auto& info) { return std::string(info.param.name); });

// -o naming a descriptor of the program: the draw goes through that descriptor, whatever it
// refers to, as `>` would send it there. Names like /dev/stdout lead to /proc/self/fd/N,
// whose link text for a pipe or a socket ("pipe:[…]") names no file.
enum class Channel { kPipe, kSocket, kTerminal, kFile };

struct DescriptorName {
    const char* name;
    int fd;
};

// What the child gets as its descriptor, and where the test reads what went through it.
struct OpenChannel {
    int childEnd = -1;
    int readEnd = -1;  // the pipe's, the socket's other end, the terminal's master side
    std::string path;  // the file
};

OpenChannel Open(Channel channel, const std::string& dir) {
    OpenChannel open;
    int ends[2] = {-1, -1};
    switch (channel) {
        case Channel::kPipe:
            EXPECT_EQ(::pipe(ends), 0);
            open.readEnd = ends[0];
            open.childEnd = ends[1];
            break;
        case Channel::kSocket:
            EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
            open.readEnd = ends[0];
            open.childEnd = ends[1];
            break;
        case Channel::kTerminal: {
            open.readEnd = ::posix_openpt(O_RDWR | O_NOCTTY);
            EXPECT_GE(open.readEnd, 0);
            EXPECT_EQ(::grantpt(open.readEnd), 0);
            EXPECT_EQ(::unlockpt(open.readEnd), 0);
            open.childEnd = ::open(::ptsname(open.readEnd), O_RDWR | O_NOCTTY);
            termios raw{};  // bytes as written: no LF to CR LF
            EXPECT_EQ(::tcgetattr(open.childEnd, &raw), 0);
            ::cfmakeraw(&raw);
            EXPECT_EQ(::tcsetattr(open.childEnd, TCSANOW, &raw), 0);
            break;
        }
        case Channel::kFile:
            open.path = dir + "/shell-opened.txt";
            open.childEnd = ::open(open.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            break;
    }
    EXPECT_GE(open.childEnd, 0);
    return open;
}

// All that reached the read end once the child has ended and nobody else holds the child's
// end: end of file for a pipe or a socket, EIO for a terminal.
std::string Drain(const OpenChannel& open) {
    if (open.readEnd < 0) {
        return ReadFile(open.path);
    }
    std::string all;
    char buffer[4096];
    for (ssize_t got; (got = ::read(open.readEnd, buffer, sizeof buffer)) > 0;) {
        all.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(open.readEnd);
    return all;
}

class DescriptorTargets : public ::testing::TestWithParam<std::tuple<DescriptorName, Channel>> {};

TEST_P(DescriptorTargets, AreWrittenThroughTheDescriptor) {
    const auto& [target, channel] = GetParam();
    const std::string dir = CaseDirectory();
    const std::string roster = Write(dir + "/players.txt", kRoster);
    const std::string errors = dir + "/errors.txt";
    OpenChannel open = Open(channel, dir);
    struct stat before {};
    ASSERT_EQ(::fstat(open.childEnd, &before), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::open(roster.c_str(), O_RDONLY), 0);
        ::dup2(::open("/dev/null", O_WRONLY), 1);
        ::dup2(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        ::dup2(open.childEnd, target.fd);
        ::execl(VANDREL_CLI_PATH, VANDREL_CLI_PATH, "--seed", "0", "-o", target.name,
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(open.childEnd);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string reached = Drain(open);
    const std::string seedLine = "seed: 0\n";
    EXPECT_EQ(status, 0) << (target.fd == 2 ? reached : ReadFile(errors));
    // Standard error carries the seed before the draw.
    EXPECT_EQ(reached, target.fd == 2 ? seedLine + kDraw : kDraw);
    EXPECT_EQ(ReadFile(errors), target.fd == 2 ? "" : seedLine);
    if (channel == Channel::kFile) {
        EXPECT_EQ(StatOf(open.path).st_ino, before.st_ino) << "the file was replaced";
    }
}

std::string DescriptorCaseName(
    const ::testing::TestParamInfo<std::tuple<DescriptorName, Channel>>& info) {
    constexpr const char* kChannels[] = {"pipe", "socket", "terminal", "file"};
    std::string name = std::get<0>(info.param).name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return std::isalnum(c) == 0; }, '_');
    return name.substr(1) + "_" + kChannels[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Output, DescriptorTargets,
                         ::testing::Combine(::testing::Values(DescriptorName{"/dev/stdout", 1},
                                                              DescriptorName{"/dev/stderr", 2},
                                                              DescriptorName{"/dev/fd/5", 5},
                                                              DescriptorName{"/proc/self/fd/5", 5}),
                                            ::testing::Values(Channel::kPipe, Channel::kSocket,
                                                              Channel::kTerminal, Channel::kFile)),
                         DescriptorCaseName);

// The shell's `-o >(command)`: a name under /dev/fd/ for a pipe to the command.
TEST(Output, ProcessSubstitutionIsWrittenThrough) {
    const std::string dir = CaseDirectory();
    const std::string roster = Write(dir + "/players.txt", kRoster);
    const std::string received = dir + "/received.txt";
    const std::string script =
        "\"$0\" --seed 0 -o >(cat >\"$1\") \"$2\" 2>/dev/null; status=$?; wait $!; exit $status";
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/bin/bash", "bash", "-c", script.c_str(), VANDREL_CLI_PATH, received.c_str(),
                roster.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(received), kDraw);
}

// A FIFO is written through and stays a FIFO. Its reader is opened first and without
// blocking, so that the write cannot wait for it and a wrong write cannot hang the test.
TEST(Output, FifoIsWrittenThrough) {
    const std::string dir = CaseDirectory();
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const CliOutcome o = RunCli({"--seed", "0", "-o", fifo}, kRoster);
    EXPECT_EQ(o.exit, 0) << o.err;
    std::string read(4096, '\0');
    const ssize_t got = ::read(reader, read.data(), read.size());
    ::close(reader);
    read.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    EXPECT_EQ(read, kDraw);  // the pipe holds it: far less than its 64 KiB
    EXPECT_TRUE(S_ISFIFO(StatOf(fifo).st_mode));
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"fifo"});
}

// A signal while the draw of a million names is being written: whenever it comes, the old
// file is intact or the whole new draw is there, and no temporary file is left.
class EndingSignals : public ::testing::TestWithParam<int> {};

std::string MillionNames() {
    std::string roster;
    roster.reserve(14'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
        roster += "player " + std::to_string(i) + (i % 3 == 0 ? "*\n" : "\n");
    }
    return roster;
}

TEST_P(EndingSignals, LeaveTheOldFileOrTheNewOneAndNoTemporary) {
    static const std::string roster = MillionNames();
    static const std::string draw = RunCli({"--seed", "9"}, roster).out;
    const int signal = GetParam();
    const std::string dir = CaseDirectory();
    const std::string target = Write(dir + "/round.txt", kOld);
    CliChild child = StartCli({"--seed", "9", "-o", target}, roster);

    // Bounded poll: the temporary, whatever its name, appears once the roster is read and
    // drawn.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const auto temporaryExists = [&] { return FilesIn(dir).size() > 1; };
    bool signalled = false;
    while (!HasEnded(child) && std::chrono::steady_clock::now() < give_up) {
        if (temporaryExists()) {
            ::kill(child.pid, signal);
            signalled = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const CliOutcome o = WaitForCli(child);
    const std::string written = ReadFile(target);
    if (o.exit == 128 + signal) {
        EXPECT_TRUE(signalled);
        EXPECT_EQ(written, kOld);
    } else {
        EXPECT_EQ(o.exit, 0) << o.err;
        EXPECT_TRUE(written == draw) << written.size() << " bytes, expected " << draw.size();
    }
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"round.txt"});
    std::cout << (signalled ? "signalled while the temporary existed" : "ended before a signal")
              << "; outcome: " << (o.exit == 0 ? "new draw" : "old file") << "\n";
}

INSTANTIATE_TEST_SUITE_P(Output, EndingSignals, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(::sigabbrev_np(info.param)); });

}  // namespace
}  // namespace vandrel::testing
