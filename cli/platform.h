#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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
// Creates `path` for writing; fails if it exists.
int CreateNew(const std::string& path);
// Puts the file `from` in the place of `to`, replacing it; returns 0 or the errno value.
int Replace(const std::string& from, const std::string& to);
void Remove(const std::string& path);
void Close(int fd);

// The size of the regular file open as `fd`, or -1 for anything else (a pipe, a terminal).
long long RegularFileSize(int fd);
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

// A number that tells this process apart from others running now.
unsigned long ProcessId();

}  // namespace vandrel::cli::platform
