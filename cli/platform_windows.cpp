#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// After windows.h:
#include <shellapi.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform.h"

namespace vandrel::cli::platform {
namespace {

std::string Utf8(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);  // the NUL
    return utf8;
}

std::wstring Wide(const std::string& text) {
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? static_cast<std::size_t>(size) : 1, L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), size);
    wide.resize(wide.size() - 1);
    return wide;
}

// errno for the Windows error of a failed call that does not set errno itself.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return EACCES;
        case ERROR_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}

}  // namespace

// The arguments come from the wide command line, not from argv, whose text is in the
// ANSI code page and loses the characters that page cannot hold.
std::vector<std::string> Arguments(int /*argc*/, char** /*argv*/) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide != nullptr && i < count; ++i) {
        arguments.push_back(Utf8(wide[i]));
    }
    ::LocalFree(wide);
    return arguments;
}

void UseBinaryStandardStreams() {
    for (const int fd : {0, 1, 2}) {
        ::_setmode(fd, _O_BINARY);
    }
}

std::uint32_t MillisecondsSinceBoot() { return ::GetTickCount(); }

int OpenForReading(const std::string& path) {
    return ::_wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int CreateNew(const std::string& path) {
    return ::_wopen(Wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}

int Replace(const std::string& from, const std::string& to) {
    if (::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return 0;
    }
    return ErrnoOf(::GetLastError());
}

void Remove(const std::string& path) { ::_wunlink(Wide(path).c_str()); }

void Close(int fd) { ::_close(fd); }

long long RegularFileSize(int fd) {
    struct _stat64 info {};
    if (::_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        return -1;
    }
    return info.st_size;
}

// Windows reads the file: the command line's speed is measured on Linux.
const char* MapForReading(int /*fd*/, std::size_t /*size*/) { return nullptr; }

void Unmap(const char* /*bytes*/, std::size_t /*size*/) {}

void DropPages(const char* /*bytes*/, std::size_t /*size*/) {}

long long ReadSome(int fd, char* buffer, std::size_t size) {
    return ::_read(fd, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

long long WriteSome(int fd, const char* data, std::size_t size) {
    return ::_write(fd, data, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

unsigned long ProcessId() { return ::GetCurrentProcessId(); }

}  // namespace vandrel::cli::platform
