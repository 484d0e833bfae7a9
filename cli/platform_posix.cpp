/*
 * Implements the platform functions on POSIX calls, most of them thin wrappers that leave the
 * reason of a failure in errno. The larger part manages the temporary file behind an output file:
 * CreateTemporaryBeside installs the signal handlers, clears leftovers, creates the file and
 * records its path in a global buffer that the handler reads. CommitTemporary or DiscardTemporary
 * must follow a successful creation, as they close the file and clear that path. The buffer holds
 * one path, so only one temporary may exist at a time.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <utility>

#include "platform.h"
#include "temporary_name.h"

namespace vandrel::cli::platform {
namespace {

// The signals that end the program while a temporary file exists, and the file's path for
// their handler, which may only make async-signal-safe calls: hence a fixed buffer.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
// An empty string means that there is no temporary to remove.
char gTemporaryPath[PATH_MAX + 1];

void RemoveTemporaryAndEnd(int signal) {
    // A signal that comes before the file is created or after it is committed finds the path empty
    // and just ends the program.
    if (gTemporaryPath[0] != '\0') {
        ::unlink(gTemporaryPath);
    }
    // Ends the program as the signal would have, once this handler returns and unblocks it.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Blocks the ending signals while the temporary's path changes, so that the handler never
// sees a path half written, nor a file that exists without its path.
class EndingSignalsBlocked {
public:
    EndingSignalsBlocked() {
        sigset_t ending;
        ::sigemptyset(&ending);
        for (const int signal : kEndingSignals) {
            ::sigaddset(&ending, signal);
        }
        ::sigprocmask(SIG_BLOCK, &ending, &previous_);
    }
    // Restores the saved mask instead of unblocking the signals, so any that the caller had
    // blocked stay blocked. An ending signal that arrived meanwhile is delivered now.
    ~EndingSignalsBlocked() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    // A copy's destructor would restore the mask while the original still relies on the block.
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

private:
    sigset_t previous_{};
};

// Handles the ending signals the program has not been told to ignore.
void RemoveTemporaryOnEndingSignals() {
    for (const int signal : kEndingSignals) {
        struct sigaction current {};
        ::sigaction(signal, nullptr, &current);
        // An ignored signal, such as SIGHUP under nohup, stays ignored. On a later call the
        // handler is already in place, so nothing changes.
        if (current.sa_handler == SIG_DFL) {
            struct sigaction removing {};
            removing.sa_handler = RemoveTemporaryAndEnd;
            ::sigemptyset(&removing.sa_mask);
            ::sigaction(signal, &removing, nullptr);
        }
    }
}

// Works on the text alone: "out.txt" gives ".", "/out.txt" gives "/" and "a/out.txt" gives "a".
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// 0 or errno.
int SyncDirectoryOf(const std::string& path) {
    // A rename changes the directory, not the file, so the directory needs its own fsync to make
    // the new name durable.
    const int directory = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
        return errno;
    }
    const int error = ::fsync(directory) == 0 ? 0 : errno;
    ::close(directory);
    // Some file systems cannot sync a directory; the rename itself has succeeded.
    return error == EINVAL ? 0 : error;
}

// Removes the temporaries in `directory` whose process is gone: one ended by SIGKILL, or
// by a power cut, had no chance to remove its own. kill(pid, 0) sends nothing; ESRCH says
// that no process has that id. A live process, one of another user (EPERM), or a file that
// is not ours to remove is left as it is.
void RemoveStaleTemporaries(const std::string& directory) {
    DIR* entries = ::opendir(directory.c_str());
    // Clearing leftovers is best effort; if the directory is unusable, creating the temporary
    // reports why.
    if (entries == nullptr) {
        return;
    }
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(entries)) {
        const std::uint64_t owner = TemporaryOwner(entry->d_name);
        const auto process = static_cast<pid_t>(owner);
        // The comparison after the cast rejects numbers that do not fit pid_t. The test for a
        // positive id matters because kill takes zero and negative ids as process groups.
        if (owner != 0 && static_cast<std::uint64_t>(process) == owner && process > 0 &&
            process != self && ::kill(process, 0) != 0 && errno == ESRCH) {
            ::unlinkat(::dirfd(entries), entry->d_name, 0);
        }
    }
    ::closedir(entries);
}

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) {
    // With argc of 0 there is no program name to skip, and the list is empty.
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

void UseBinaryStandardStreams() {}

std::uint32_t MillisecondsSinceBoot() {
    // CLOCK_BOOTTIME counts time asleep too, as GetTickCount does.
    timespec now{};
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        ::clock_gettime(CLOCK_MONOTONIC, &now);
    }
    const auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000U +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1000000U;
    // Keeps the low 32 bits, so the count starts again from 0 after about 49.7 days.
    return static_cast<std::uint32_t>(milliseconds);
}

int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

void Close(int fd) { ::close(fd); }

long long RegularFileSize(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return info.st_size;
}

FileIdentity IdentityOf(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return {};
    }
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

FileIdentity IdentityOfRegularFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {};
    }
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

const char* MapForReading(int fd, std::size_t size) {
    // mmap refuses a length of zero, so an empty file is turned away here.
    if (size == 0) {
        return nullptr;
    }
    void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    return bytes == MAP_FAILED ? nullptr : static_cast<const char*>(bytes);
}

void Unmap(const char* bytes, std::size_t size) { ::munmap(const_cast<char*>(bytes), size); }

void DropPages(const char* bytes, std::size_t size) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes);
    // Rounds the start up and the end down, so a page shared with neighbouring bytes is kept. With
    // pages of 4096, begin 1000 and size 10000, first is 4096 and last is 8192: one page is
    // dropped. A range that covers no whole page drops nothing.
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = (begin + size) / page * page;
    if (first < last) {
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    }
}

long long ReadSome(int fd, char* buffer, std::size_t size) {
    // A signal that interrupts the call before any byte arrives is not a failure, so the read is
    // tried again.
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

long long WriteSome(int fd, const char* data, std::size_t size) {
    // Retries only an interrupted call; a short count is returned as it is, and WriteAll sends the
    // rest.
    for (;;) {
        const ssize_t written = ::write(fd, data, size);
        if (written >= 0 || errno != EINTR) {
            return written;
        }
    }
}

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }

std::string_view EndOfInputKeys() { return "Ctrl+D"; }

void ReportFileSizeLimitAsError() { ::signal(SIGXFSZ, SIG_IGN); }

int DescriptorNamed(const std::string& path) {
    constexpr std::pair<std::string_view, int> kStandard[] = {
        {"/dev/stdin", 0}, {"/dev/stdout", 1}, {"/dev/stderr", 2}};
    for (const auto& [name, fd] : kStandard) {
        if (path == name) {
            return fd;
        }
    }
    for (const std::string_view directory : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!path.starts_with(directory)) {
            continue;
        }
        const std::string_view digits = std::string_view(path).substr(directory.size());
        int fd = -1;
        // from_chars accepts a minus sign, hence the test for fd >= 0, and stops at the first
        // other character, hence the test of end. "/dev/fd/12" gives 12, while "/dev/fd/3x" and
        // "/dev/fd/" give -1.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
        const bool whole = error == std::errc{} && end == digits.data() + digits.size();
        return whole && !digits.starts_with('+') && fd >= 0 ? fd : -1;
    }
    return -1;
}

// The copy shares the original's file offset and can be closed without closing the original.
int Duplicate(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

std::string FollowSymbolicLinks(const std::string& path) {
    std::string followed = path;
    // As many links as open() follows before it gives up with ELOOP.
    for (int link = 0; link < 40 && DescriptorNamed(followed) < 0; ++link) {
        char target[PATH_MAX];
        const ssize_t size = ::readlink(followed.c_str(), target, sizeof target);
        // readlink fails on anything that is not a link, which is how the walk normally ends. A
        // result that fills the buffer may be cut short, so it is not followed.
        if (size < 0 || static_cast<std::size_t>(size) == sizeof target) {
            return followed;
        }
        const std::string_view pointed(target, static_cast<std::size_t>(size));
        // A relative link counts from the directory that holds it: "out/latest" pointing to "run1"
        // becomes "out/run1".
        followed = pointed.starts_with('/') || followed.find('/') == std::string::npos
                       ? std::string(pointed)
                       : DirectoryOf(followed) + "/" + std::string(pointed);
    }
    // A loop of links ends here too, with a path that is still a link; Inspect then gives kOther,
    // and opening it reports the reason.
    return followed;
}

PathFacts Inspect(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Errors other than ENOENT, such as EACCES, give kOther, so that the caller opens the path
        // directly and gets the system's own reason.
        return {errno == ENOENT ? PathFacts::Kind::kMissing : PathFacts::Kind::kOther, 1};
    }
    if (!S_ISREG(info.st_mode)) {
        return {PathFacts::Kind::kOther, 1};
    }
    return {PathFacts::Kind::kRegular, static_cast<unsigned long>(info.st_nlink)};
}

int OpenForWriting(const std::string& path, bool existing) {
    // The mode passed below matters only with O_CREAT, and the umask reduces it.
    const int flags = existing ? O_WRONLY : O_WRONLY | O_CREAT | O_TRUNC;
    return ::open(path.c_str(), flags | O_CLOEXEC, 0666);
}

int Truncate(int fd) { return ::ftruncate(fd, 0) == 0 ? 0 : errno; }

TemporaryFile CreateTemporaryBeside(const std::string& path, bool forNewFile) {
    // The handlers must be in place before the file exists, or a signal in between would leave it
    // behind.
    RemoveTemporaryOnEndingSignals();
    RemoveStaleTemporaries(DirectoryOf(path));
    const std::string directory = DirectoryOf(path) + "/";
    TemporaryFile temporary;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate =
            directory + TemporaryName(static_cast<std::uint64_t>(::getpid()), attempt);
        // The path must fit the handler's buffer with its terminating zero, so a longer one is
        // refused before any file is made.
        if (candidate.size() >= sizeof gTemporaryPath) {
            errno = ENAMETOOLONG;
            return temporary;
        }
        // Holds the signals back from before the file is created until its path is recorded, and
        // is released at the end of each attempt.
        const EndingSignalsBlocked blocked;
        // O_EXCL makes open fail with EEXIST when the name is taken, even by a symbolic link, so
        // an existing file is not overwritten and the next attempt tries another name.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              forNewFile ? 0666 : 0600);
        if (fd >= 0) {
            std::memcpy(gTemporaryPath, candidate.c_str(), candidate.size() + 1);
            temporary.fd = fd;
            temporary.path = std::move(candidate);
            return temporary;
        }
        // Any other error would most likely meet the next name as well, so it is returned at once
        // with errno set.
        if (errno != EEXIST) {
            return temporary;
        }
    }
    return temporary;
}

// May fail halfway, with the owner changed but not the mode; ReplaceRegularFile then discards the
// file. The mask 07777 passes on the permission, set-ID and sticky bits without the file type.
int CarryOverAttributes(int from, int to) {
    struct stat info {};
    if (::fstat(from, &info) != 0) {
        return errno;
    }
    // Owner first: a change of owner clears the set-user-ID and set-group-ID bits.
    if (::fchown(to, info.st_uid, info.st_gid) != 0 || ::fchmod(to, info.st_mode & 07777) != 0) {
        return errno;
    }
    return 0;
}

int CommitTemporary(TemporaryFile& temporary, const std::string& target) {
    // The bytes are synced before the rename, so that after a power cut the target's name does not
    // lead to contents that were not yet stored.
    int error = ::fsync(temporary.fd) == 0 ? 0 : errno;
    // close can report a late write error, which must also stop the rename; an earlier error is
    // kept, as it is the cause.
    if (::close(temporary.fd) != 0 && error == 0) {
        error = errno;
    }
    temporary.fd = -1;
    if (error == 0 && ::rename(temporary.path.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    {
        // A signal between the rename and this block is harmless: the temporary's name is gone by
        // then, so the handler's unlink finds nothing.
        const EndingSignalsBlocked blocked;
        if (error != 0) {
            ::unlink(temporary.path.c_str());
        }
        gTemporaryPath[0] = '\0';
    }
    return error != 0 ? error : SyncDirectoryOf(target);
}

// Removing the file and clearing its path happen under one block, so the handler does not act on a
// half-finished removal. The calls may change errno, so a caller must save its error first.
void DiscardTemporary(TemporaryFile& temporary) {
    const EndingSignalsBlocked blocked;
    ::close(temporary.fd);
    temporary.fd = -1;
    ::unlink(temporary.path.c_str());
    gTemporaryPath[0] = '\0';
}

}  // namespace vandrel::cli::platform
