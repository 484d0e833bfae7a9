#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What vandrel-cli needs from the system, in one place: platform_posix.cpp and
// platform_windows.cpp. Paths and arguments are UTF-8; functions that fail return -1 (or an
// errno value, where said) and leave the reason in errno.
namespace vandrel::cli::platform {

// The program's arguments after its name, as UTF-8.
std::vector<std::string> Arguments(int argc, char** argv);

// Makes the standard streams carry bytes unchanged (no LF to CR LF on Windows).
void UseBinaryStandardStreams();

// The milliseconds since the system started, taken as 32 bits: the Windows program's
// GetTickCount, which seeds its draw.
std::uint32_t MillisecondsSinceBoot();

int OpenForReading(const std::string& path);
void Close(int fd);

// The size of the regular file open as `fd`, or -1 for anything else (a pipe, a terminal).
long long RegularFileSize(int fd);
// Which file `fd` is open on, the same for every name of it (links, another spelling of its
// path): the device or volume, then the file on it; both 0 when that cannot be told.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentityOf(int fd);
// The identity of the regular file that `path` names (its symbolic links followed), as
// IdentityOf gives it; both 0 when it names nothing, or anything but a regular file.
FileIdentity IdentityOfRegularFile(const std::string& path);
// Maps the `size` bytes of the regular file open as `fd` for reading; nullptr when it
// cannot (the caller reads the file instead). The bytes stay valid until Unmap, even after
// `fd` is closed.
const char* MapForReading(int fd, std::size_t size);
void Unmap(const char* bytes, std::size_t size);
// Says that the pages wholly inside the `size` bytes at `bytes` (a mapping, or memory from
// operator new) will not be read again, so that the system may take them back. Reading
// them afterwards gives the file's bytes again for a mapping, zeros for memory.
void DropPages(const char* bytes, std::size_t size);
// Reads up to `size` bytes: the count read, 0 at the end, or -1.
long long ReadSome(int fd, char* buffer, std::size_t size);
// Writes up to `size` bytes: the count written, or -1.
long long WriteSome(int fd, const char* data, std::size_t size);

// Whether `fd` is a terminal (a console on Windows) that a person types into.
bool IsTerminal(int fd);
// The keys that end typed input, as a person reads them: "Ctrl+D", or "Ctrl+Z, then Enter".
std::string_view EndOfInputKeys();

// A write beyond the file size limit (ulimit -f) fails with EFBIG instead of ending the
// program, so that the output file's temporary can be removed. Nothing on Windows.
void ReportFileSizeLimitAsError();

// What output_file.cpp needs to write a file as the shell's `>` does.

// The descriptor that `path` names: 0, 1 and 2 for /dev/stdin, /dev/stdout and /dev/stderr,
// N for /dev/fd/N and /proc/self/fd/N (a process substitution's name); -1 for any other
// path, and always on Windows.
int DescriptorNamed(const std::string& path);
// A second descriptor for what `fd` refers to, or -1 (EBADF: `fd` is not open).
int Duplicate(int fd);

// `path` with the symbolic links of its last component followed, as open() follows them,
// up to a descriptor's name (whose link text, such as "pipe:[…]", names no file); a
// dangling link gives the path it points to. Windows: `path` itself.
std::string FollowSymbolicLinks(const std::string& path);

struct PathFacts {
    enum class Kind {
        kMissing,  // nothing there, and the directory exists
        kRegular,
        kOther,  // a directory, FIFO, device, or a path that cannot be looked at
    };
    Kind kind = Kind::kOther;
    unsigned long links = 1;  // hard links of a regular file
};
PathFacts Inspect(const std::string& path);

// Opens `path` for writing as `>` does (creating and emptying it), or with `existing`, an
// existing file without emptying it, so that a refusal comes before anything changes.
int OpenForWriting(const std::string& path, bool existing);
// Empties the file open as `fd`; 0 or the errno value.
int Truncate(int fd);

// A new, empty file beside `path` (in its directory) under a short name of its own,
// ".vandrel-PID-N", readable by its owner only until CarryOverAttributes, or with the usual
// mode for a new file when `forNewFile`. Such files of a process that is gone (one ended by
// SIGKILL, or by a power cut) are removed from that directory first; one whose process
// cannot be told gone, or that cannot be removed, is left. Until CommitTemporary or
// DiscardTemporary, SIGINT, SIGTERM and SIGHUP (Windows: Ctrl+C, Ctrl+Break, closing the console)
// remove it before they end the program.
struct TemporaryFile {
    int fd = -1;  // -1 when it could not be made: errno says why
    std::string path;
};
TemporaryFile CreateTemporaryBeside(const std::string& path, bool forNewFile);
// Gives the file open as `to` the mode, owner and group of the one open as `from`; 0, or
// the errno value when one of them cannot be given (EPERM: the owner or group is not ours
// to give). Windows: 0, as ReplaceFileW carries the attributes over itself.
int CarryOverAttributes(int from, int to);
// Makes the temporary's bytes durable, closes it, puts it in the place of `target` and
// makes that durable too; 0 or the errno value, the temporary removed on failure.
int CommitTemporary(TemporaryFile& temporary, const std::string& target);
// Closes and removes the temporary.
void DiscardTemporary(TemporaryFile& temporary);

}  // namespace vandrel::cli::platform
