// libFuzzer target over the engine: arbitrary lines of bytes through intake, the
// duplicate report, draw and pair, with a fuzzed seed. Every input must keep the pairing
// properties (tests/native/pairing_properties.h); a broken one is reported and aborts.
//
// Input: bit 7 of byte 0 says whether the same lines are taken a second time after the
// draw without Clear; bytes 1 to 4 are the seed, little-endian; the rest is text in
// which LF ends a line. Every other byte, CR, NUL and bytes that are not UTF-8 included,
// belongs to a line: the engine compares bytes and must hold up whatever they are.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pairing_properties.h"

namespace {

using vandrel::testing::Problems;

struct Case {
    bool takeAgainAfterDraw = false;
    std::uint32_t seed = 0;
    std::vector<std::string> lines;
};

Case Parse(const std::uint8_t* data, std::size_t size) {
    Case parsed;
    parsed.takeAgainAfterDraw = (data[0] & 0x80U) != 0;
    for (std::size_t i = 0; i < 4; ++i) {
        parsed.seed |= static_cast<std::uint32_t>(data[1 + i]) << (8 * i);
    }
    std::string line;
    for (std::size_t i = 5; i < size; ++i) {
        if (data[i] == '\n') {
            parsed.lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(data[i]);
        }
    }
    parsed.lines.push_back(line);
    return parsed;
}

[[noreturn]] void Fail(const Problems& problems) {
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "property broken: %s\n", problem.c_str());
    }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) {
        return 0;
    }
    const Case input = Parse(data, size);
    Problems problems = vandrel::testing::CheckGeneration(input.lines, input.seed);
    if (input.takeAgainAfterDraw) {
        for (std::string& problem : vandrel::testing::CheckIntakeAfterDraw(input.lines)) {
            problems.push_back("after the draw: " + problem);
        }
    }
    if (!problems.empty()) {
        Fail(problems);
    }
    return 0;
}
