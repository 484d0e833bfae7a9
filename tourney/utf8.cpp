#include "utf8.h"

#include <cstdint>

#include "byte_words.h"

namespace vandrel::tourney {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// Where the check of one sequence that starts with a lead byte stands.
struct Sequence {
    Utf8Fault fault;
    std::size_t length;  // bytes consumed: the whole sequence, or its valid prefix on a fault
};

// Checks the sequence at bytes[i], whose lead byte is not ASCII.
Sequence CheckSequence(const unsigned char* bytes, std::size_t size, std::size_t i) {
    const unsigned char lead = bytes[i];
    std::size_t need = 0;      // continuation bytes
    unsigned char low = 0x80;  // the range allowed for the second byte
    unsigned char high = 0xBF;
    Utf8Fault belowLow = Utf8Fault::kOverlong;
    Utf8Fault aboveHigh = Utf8Fault::kSurrogate;
    if (lead < 0xC0) {
        return {Utf8Fault::kStrayContinuation, 1};
    }
    if (lead < 0xC2) {
        return {Utf8Fault::kOverlong, 1};
    }
    if (lead < 0xE0) {
        need = 1;
    } else if (lead < 0xF0) {
        need = 2;
        if (lead == 0xE0) {
            low = 0xA0;  // below: an overlong form of U+0000-U+07FF
        } else if (lead == 0xED) {
            high = 0x9F;  // above: U+D800-U+DFFF
        }
    } else if (lead < 0xF5) {
        need = 3;
        if (lead == 0xF0) {
            low = 0x90;  // below: an overlong form of U+0000-U+FFFF
        } else if (lead == 0xF4) {
            high = 0x8F;  // above: beyond U+10FFFF
            aboveHigh = Utf8Fault::kAboveMaximum;
        }
    } else if (lead < 0xF8) {
        return {Utf8Fault::kAboveMaximum, 1};
    } else {
        return {Utf8Fault::kInvalidByte, 1};
    }
    for (std::size_t k = 1; k <= need; ++k) {
        if (i + k >= size || !IsContinuation(bytes[i + k])) {
            return {Utf8Fault::kTruncated, k};
        }
        const unsigned char byte = bytes[i + k];
        if (k == 1 && byte < low) {
            return {belowLow, 1};
        }
        if (k == 1 && byte > high) {
            return {aboveHigh, 1};
        }
    }
    return {Utf8Fault::kNone, need + 1};
}

// Eight bytes, all ASCII and none NUL.
bool PlainAscii8(const unsigned char* bytes) {
    const std::uint64_t word = words::Load(bytes);
    return !words::AnyHigh(word) && !words::AnyBelow(word, 1);
}

}  // namespace

Utf8Check CheckUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        while (i + 8 <= size && PlainAscii8(bytes + i)) {
            i += 8;
        }
        if (i >= size) {
            break;
        }
        const unsigned char byte = bytes[i];
        if (byte == 0) {
            return {Utf8Fault::kNul, i};
        }
        if (byte < 0x80) {
            ++i;
            continue;
        }
        const Sequence sequence = CheckSequence(bytes, size, i);
        if (sequence.fault != Utf8Fault::kNone) {
            return {sequence.fault, i};
        }
        i += sequence.length;
    }
    return {};
}

std::string_view DescribeUtf8Fault(Utf8Fault fault) {
    switch (fault) {
        case Utf8Fault::kNone:
            return "valid UTF-8";
        case Utf8Fault::kNul:
            return "a NUL byte";
        case Utf8Fault::kStrayContinuation:
            return "a continuation byte without a lead byte";
        case Utf8Fault::kInvalidByte:
            return "a byte that never occurs in UTF-8";
        case Utf8Fault::kOverlong:
            return "an overlong encoding";
        case Utf8Fault::kSurrogate:
            return "an encoded UTF-16 surrogate (U+D800 to U+DFFF)";
        case Utf8Fault::kAboveMaximum:
            return "a code point above U+10FFFF";
        case Utf8Fault::kTruncated:
            return "a truncated multi-byte sequence";
    }
    return "invalid UTF-8";
}

}  // namespace vandrel::tourney
