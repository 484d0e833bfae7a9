// libFuzzer target over the engine: arbitrary UTF-16 lines through intake, the duplicate
// report, draw and pair, with a fuzzed seed and codec. Every input must keep the pairing
// properties (tests/native/pairing_properties.h); a broken one is reported and aborts.
//
// Input: byte 0 picks the codec (its value modulo 3: UTF-8, the toy ANSI code page with
// best-fit and default characters, Latin-1 that keeps each unit's low byte) and, by bit
// 7, whether the same lines are taken a second time after the draw without Clear; bytes
// 1 to 4 are the seed, little-endian; the rest is UTF-16LE text in which U+000A ends a
// line. Every other unit, CR, NUL and unpaired surrogates included, belongs to a line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pairing_properties.h"
#include "test_codecs.h"
#include "utf8.h"

namespace {

using vandrel::TextCodec;
using vandrel::testing::Problems;

struct Case {
    const TextCodec* codec = nullptr;
    bool takeAgainAfterDraw = false;
    std::uint32_t seed = 0;
    std::vector<std::u16string> lines;
};

const TextCodec& CodecNumbered(unsigned number) {
    switch (number % 3) {
        case 0:
            return vandrel::cli::Utf8Codec();
        case 1:
            return vandrel::testing::ToyCodePage();
        default:
            return vandrel::testing::Latin1();
    }
}

Case Parse(const std::uint8_t* data, std::size_t size) {
    Case parsed;
    parsed.codec = &CodecNumbered(data[0] & 0x7FU);
    parsed.takeAgainAfterDraw = (data[0] & 0x80U) != 0;
    for (std::size_t i = 0; i < 4; ++i) {
        parsed.seed |= static_cast<std::uint32_t>(data[1 + i]) << (8 * i);
    }
    std::u16string line;
    for (std::size_t i = 5; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == u'\n') {
            parsed.lines.push_back(line);
            line.clear();
        } else {
            line += unit;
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
    Problems problems = vandrel::testing::CheckGeneration(input.lines, input.seed, *input.codec);
    if (input.takeAgainAfterDraw) {
        for (std::string& problem :
             vandrel::testing::CheckIntakeAfterDraw(input.lines, *input.codec)) {
            problems.push_back("after the draw: " + problem);
        }
    }
    if (!problems.empty()) {
        Fail(problems);
    }
    return 0;
}
