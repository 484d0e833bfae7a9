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
#include "temporary_name.h"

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
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        default:
            return EIO;
    }
}

// The temporary file's path for the console control handler, which runs on a thread of its
// own: the lock keeps it from reading the path while it changes.
CRITICAL_SECTION gTemporaryLock;
std::wstring gTemporaryPath;

BOOL WINAPI RemoveTemporaryAndEnd(DWORD /*event*/) {
    ::EnterCriticalSection(&gTemporaryLock);
    if (!gTemporaryPath.empty()) {
        // Opened with FILE_SHARE_DELETE: the file goes when the program's handle closes.
        ::DeleteFileW(gTemporaryPath.c_str());
    }
    ::LeaveCriticalSection(&gTemporaryLock);
    return FALSE;  // the default handler ends the program
}

void SetTemporaryPath(std::wstring path) {
    static const bool handling = [] {
        ::InitializeCriticalSection(&gTemporaryLock);
        return ::SetConsoleCtrlHandler(RemoveTemporaryAndEnd, TRUE) != 0;
    }();
    static_cast<void>(handling);
    ::EnterCriticalSection(&gTemporaryLock);
    gTemporaryPath = std::move(path);
    ::LeaveCriticalSection(&gTemporaryLock);
}

// `path` made absolute, with backslashes only. Wine's ReplaceFileW refuses a path without a
// directory or with forward slashes (ERROR_DIRECTORY); Windows takes these too.
std::wstring FullPath(const std::wstring& path) {
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return path;
    }
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) {
        return path;
    }
    full.resize(length);
    return full;
}

// The directory part of `path` with its separator ("C:", "dir\\"), or nothing.
std::wstring DirectoryPrefixOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// Whether no process runs under `id`: none has it, or the one that had it has ended (a
// handle someone still holds keeps its id taken).
bool ProcessIsGone(DWORD id) {
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, id);
    if (process == nullptr) {
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    }
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

// Removes the temporaries in the directory that `directory` begins (a path ending in its
// separator, or empty for the current one) whose process is gone: one ended by the Task
// Manager, or by a power cut, had no chance to remove its own.
void RemoveStaleTemporaries(const std::wstring& directory) {
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        ::FindFirstFileW((directory + Wide(std::string(kTemporaryPrefix)) + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    const DWORD self = ::GetCurrentProcessId();
    do {
        const std::uint64_t owner = TemporaryOwner(Utf8(found.cFileName));
        if (owner != 0 && owner <= MAXDWORD && owner != self &&
            ProcessIsGone(static_cast<DWORD>(owner))) {
            ::DeleteFileW((directory + found.cFileName).c_str());
        }
    } while (::FindNextFileW(search, &found) != 0);
    ::FindClose(search);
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

void Close(int fd) { ::_close(fd); }

long long RegularFileSize(int fd) {
    struct _stat64 info {};
    if (::_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        return -1;
    }
    return info.st_size;
}

FileIdentity IdentityOf(int fd) {
    BY_HANDLE_FILE_INFORMATION info{};
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE || ::GetFileInformationByHandle(handle, &info) == 0) {
        return {};
    }
    return {info.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

FileIdentity IdentityOfRegularFile(const std::string& path) {
    const HANDLE file =
        ::CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    FileIdentity identity;
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) != 0 &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        identity = {info.dwVolumeSerialNumber,
                    (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    }
    ::CloseHandle(file);
    return identity;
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

bool IsTerminal(int fd) {
    DWORD mode = 0;
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

std::string_view EndOfInputKeys() { return "Ctrl+Z, then Enter"; }

void ReportFileSizeLimitAsError() {}

// Windows' symbolic links are rare and need a privilege to make; a link is written over.
int DescriptorNamed(const std::string& /*path*/) { return -1; }

int Duplicate(int fd) { return ::_dup(fd); }

std::string FollowSymbolicLinks(const std::string& path) { return path; }

PathFacts Inspect(const std::string& path) {
    const std::wstring wide = Wide(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return {error == ERROR_FILE_NOT_FOUND ? PathFacts::Kind::kMissing : PathFacts::Kind::kOther,
                1};
    }
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return {PathFacts::Kind::kOther, 1};
    }
    PathFacts facts{PathFacts::Kind::kRegular, 1};
    const HANDLE file =
        ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION information{};
        if (::GetFileInformationByHandle(file, &information) != 0) {
            facts.links = information.nNumberOfLinks;
        }
        if (::GetFileType(file) != FILE_TYPE_DISK) {
            facts.kind = PathFacts::Kind::kOther;  // NUL, CON and other devices
        }
        ::CloseHandle(file);
    }
    return facts;
}

int OpenForWriting(const std::string& path, bool existing) {
    const int flags = existing ? _O_WRONLY : _O_WRONLY | _O_CREAT | _O_TRUNC;
    return ::_wopen(Wide(path).c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

int Truncate(int fd) { return ::_chsize_s(fd, 0); }

TemporaryFile CreateTemporaryBeside(const std::string& path, bool /*forNewFile*/) {
    const std::wstring directory = DirectoryPrefixOf(Wide(path));
    RemoveStaleTemporaries(directory);
    TemporaryFile temporary;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring candidate = directory + Wide(TemporaryName(::GetCurrentProcessId(), attempt));
        // FILE_SHARE_DELETE lets the console control handler remove it while it is open.
        const HANDLE file =
            ::CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS) {
                continue;
            }
            errno = ErrnoOf(error);
            return temporary;
        }
        temporary.fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
        if (temporary.fd < 0) {
            ::CloseHandle(file);
            ::DeleteFileW(candidate.c_str());
            errno = EMFILE;
            return temporary;
        }
        temporary.path = Utf8(candidate.c_str());
        SetTemporaryPath(std::move(candidate));
        return temporary;
    }
    errno = EEXIST;
    return temporary;
}

int CarryOverAttributes(int /*from*/, int /*to*/) { return 0; }

int CommitTemporary(TemporaryFile& temporary, const std::string& target) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(temporary.fd));
    int error = ::FlushFileBuffers(handle) != 0 ? 0 : ErrnoOf(::GetLastError());
    ::_close(temporary.fd);
    temporary.fd = -1;
    const std::wstring from = FullPath(Wide(temporary.path));
    const std::wstring to = FullPath(Wide(target));
    if (error == 0) {
        // ReplaceFileW keeps the replaced file's attributes, security descriptor and creation
        // time; a new file is moved into place. MOVEFILE_WRITE_THROUGH returns once the move
        // is on the disk, where POSIX syncs the directory.
        const bool replaced =
            ::GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES
                ? ::ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                 nullptr, nullptr) != 0
                : ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        error = replaced ? 0 : ErrnoOf(::GetLastError());
    }
    if (error != 0) {
        ::DeleteFileW(from.c_str());
    }
    SetTemporaryPath({});
    return error;
}

void DiscardTemporary(TemporaryFile& temporary) {
    ::_close(temporary.fd);
    temporary.fd = -1;
    ::DeleteFileW(Wide(temporary.path).c_str());
    SetTemporaryPath({});
}

}  // namespace vandrel::cli::platform
