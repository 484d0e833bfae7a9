// The test files, through the C++ library on either platform.
#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli_run.h"

namespace vandrel::testing {
namespace fs = std::filesystem;

namespace {

fs::path Utf8Path(const std::string& path) {
    return fs::path(std::u8string(path.begin(), path.end()));
}

}  // namespace

std::string TempPath(const std::string& name) {
    static const std::string dir = [] {
        const std::string path = "cli_test_files";
        fs::create_directories(path);
        return path;
    }();
    static int counter = 0;
    // ctest runs test cases in processes of their own, some at the same time.
    return dir + "/" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + name;
}

std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = TempPath(name);
    std::ofstream(Utf8Path(path), std::ios::binary) << bytes;
    return path;
}

std::string WriteFileIn(const std::string& directory, const std::string& name,
                        const std::string& bytes) {
    const std::string path = directory + "/" + name;
    std::ofstream(Utf8Path(path), std::ios::binary) << bytes;
    return path;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(Utf8Path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& path) { return fs::exists(Utf8Path(path)); }

std::vector<std::string> FilesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Utf8Path(directory))) {
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string NewDirectory() {
    const std::string path = TempPath("dir");
    // A process id comes back once its process has ended (every 32,768 on many systems), and
    // with it the names of that process's files: what an ended run left there goes first, so
    // that the directory is empty.
    std::error_code ignored;
    fs::remove_all(Utf8Path(path), ignored);
    MakeDirectory(path);
    return path;
}

void MakeDirectory(const std::string& path) { fs::create_directories(Utf8Path(path)); }

RemovedAtExit::~RemovedAtExit() {
    std::error_code ignored;
    fs::remove_all(Utf8Path(path), ignored);
}

}  // namespace vandrel::testing
