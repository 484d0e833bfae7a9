// vandrel-make-names COUNT [SEED]: writes COUNT distinct player names, one per line
// (LF), to standard output, for the command-line benchmark.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "names.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: vandrel-make-names COUNT [SEED]\n", stderr);
        return 2;
    }
    const auto count = static_cast<std::size_t>(std::strtoull(argv[1], nullptr, 10));
    const auto seed =
        argc == 3 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 2024U;
    std::string text;
    for (const std::string& name : vandrel::bench::MakeNames(count, seed)) {
        text += name;
        text += '\n';
    }
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
