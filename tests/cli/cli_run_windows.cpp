/*
 * Implements RunCli with CreateProcessW. The input goes into a file, the child's standard streams
 * are opened as inheritable handles on files, and the call blocks until the child ends. Only then
 * are the handles closed, the output files read into the CliOutcome, the files deleted and the run
 * noted for the report. Paths and arguments arrive as UTF-8 and pass through Wide, since the API
 * calls here take UTF-16.
 */
#include <windows.h>

#include <cstdio>
#include <string>

#include "cli_run.h"

namespace vandrel::testing {
namespace {

std::wstring Wide(const std::string& text) {
    // The first call only measures, in UTF-16 units, and the second fills that many. Empty text
    // measures 0 and stays empty.
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          size);
    return wide;
}

// A Unix path from the build (ctest runs under Wine) as the Windows path of drive Z:.
std::wstring WindowsPath(std::string path) {
    if (path.starts_with('/')) {
        path = "Z:" + path;
    }
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return Wide(path);
}

// One argument quoted as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote: there n of them become 2n + 1, so one
        // becomes three; before any other character they stay as they are.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

HANDLE Inheritable(const std::string& path, DWORD access, DWORD creation) {
    // The child gets these handles only with both this TRUE and the one passed to CreateProcessW.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(WindowsPath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         &inherit, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

CliOutcome RunCli(const std::vector<std::string>& arguments, const std::string& input,
                  const CliSetup& /*setup*/) {
    const std::string inPath = WriteFile("in", input);
    const std::string outPath = TempPath("out");
    const std::string errPath = TempPath("err");
    const std::wstring program = WindowsPath(VANDREL_CLI_PATH);
    std::wstring commandLine = Quoted(program);
    for (const std::string& argument : arguments) {
        commandLine += L" " + Quoted(Wide(argument));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = Inheritable(inPath, GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = Inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = Inheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        if (handle == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr,
                         "note: a standard stream of the child could not be opened "
                         "(error %lu)\n",
                         ::GetLastError());
        }
    }
    PROCESS_INFORMATION process{};
    CliOutcome outcome;
    // A child that cannot be started fails its case with the reason, on every platform: a
    // retry would hide a fault of the runner's or of Wine's.
    if (::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                         nullptr, &startup, &process) != 0) {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        ::GetExitCodeProcess(process.hProcess, &code);
        // A child ended by an unhandled exception leaves its code here: 0xC0000005 becomes
        // -1073741819.
        outcome.exit = static_cast<int>(code);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    } else {
        outcome.err = "CreateProcessW failed: error " + std::to_string(::GetLastError()) + "\n";
    }
    // Closed before the deletions below: the files are opened without FILE_SHARE_DELETE, so
    // DeleteFileW fails while a handle is open.
    for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        ::CloseHandle(handle);
    }
    outcome.out = ReadFile(outPath);
    // Appended, so that the message of a failed CreateProcessW is kept; exit is then still -1.
    outcome.err += ReadFile(errPath);
    for (const std::string& path : {inPath, outPath, errPath}) {
        ::DeleteFileW(WindowsPath(path).c_str());
    }
    NoteRun(arguments, outcome);
    return outcome;
}

}  // namespace vandrel::testing
