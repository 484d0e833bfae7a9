#pragma once

#include <cstddef>
#include <string_view>

// UTF-8 for the command line: the strict check of every input line.
namespace vandrel::tourney {

// Why a line is not acceptable UTF-8 text.
enum class Utf8Fault {
    kNone,
    kNul,                // a NUL byte (valid UTF-8, but no name holds one)
    kStrayContinuation,  // a continuation byte (0x80-0xBF) with no lead byte before it
    kInvalidByte,        // a byte that never occurs in UTF-8 (0xF8-0xFF)
    kOverlong,           // a longer form than the code point needs (0xC0, 0xC1, 0xE0 0x80.., ...)
    kSurrogate,          // an encoded UTF-16 surrogate, U+D800 to U+DFFF
    kAboveMaximum,       // a code point above U+10FFFF
    kTruncated,          // a lead byte without all the continuation bytes it announces
};

struct Utf8Check {
    Utf8Fault fault = Utf8Fault::kNone;
    std::size_t offset = 0;  // of the first byte of the faulty sequence

    [[nodiscard]] bool Ok() const { return fault == Utf8Fault::kNone; }
};

// Checks that `bytes` are strict UTF-8 and reports the first fault, if any. NUL counts as
// a fault.
Utf8Check CheckUtf8(std::string_view bytes);

// What a fault means, in words for a message: "overlong encoding", ...
std::string_view DescribeUtf8Fault(Utf8Fault fault);

// How many bytes the control character at text[i] takes: 1 for C0 but the tab (a blank,
// as the space is) and for DEL, 2 for C1 (U+0080 to U+009F, 0xC2 0x80-0x9F), 0 for any
// other character. What the name warning calls a control character and the json writer
// escapes as \uXXXX, so that the two and the README say the same.
inline std::size_t ControlCharacterAt(std::string_view text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
        return 1;
    }
    if (byte == 0xC2 && i + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        return next >= 0x80 && next <= 0x9F ? 2 : 0;
    }
    return 0;
}

}  // namespace vandrel::tourney
