/*
 * Converts names and other text between UTF-8 and UTF-16. DecodeUtf8 is strict and stops at the
 * first fault, giving its kind and byte offset, while WidenUtf8 carries on and puts U+FFFD in the
 * place of what it cannot decode. Both rely on DecodeSequence to check a multi-byte sequence and
 * on PutCodePoint to write the result. EncodeUtf8 goes the other way, measuring the output before
 * it writes. The functions write through raw pointers into strings sized beforehand, so those size
 * calculations must hold.
 */
#include "utf8.h"

#include <cstdint>
#include <cstring>

namespace vandrel::cli {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// Where the decoding of one sequence that starts with a lead byte stands.
struct Sequence {
    Utf8Fault fault;
    std::size_t length;  // bytes consumed: the whole sequence, or its valid prefix on a fault
    std::uint32_t code;  // the code point, when fault is kNone
};

// Decodes the sequence at bytes[i], whose lead byte is not ASCII.
Sequence DecodeSequence(const unsigned char* bytes, std::size_t size, std::size_t i) {
    const unsigned char lead = bytes[i];
    std::size_t need = 0;  // continuation bytes
    std::uint32_t code = 0;
    unsigned char low = 0x80;  // the range allowed for the second byte
    unsigned char high = 0xBF;
    // These two matter only where a lead narrows the range below: with 0x80 to 0xBF, a byte that
    // passed IsContinuation is never outside it.
    Utf8Fault belowLow = Utf8Fault::kOverlong;
    Utf8Fault aboveHigh = Utf8Fault::kSurrogate;
    if (lead < 0xC0) {
        return {Utf8Fault::kStrayContinuation, 1, 0};
    }
    // C0 and C1 could only encode values below 0x80, which take one byte: C1 BF would be 0x7F.
    if (lead < 0xC2) {
        return {Utf8Fault::kOverlong, 1, 0};
    }
    if (lead < 0xE0) {
        need = 1;
        code = lead & 0x1FU;
    } else if (lead < 0xF0) {
        need = 2;
        code = lead & 0x0FU;
        if (lead == 0xE0) {
            low = 0xA0;  // below: an overlong form of U+0000-U+07FF
        } else if (lead == 0xED) {
            high = 0x9F;  // above: U+D800-U+DFFF
        }
    } else if (lead < 0xF5) {
        need = 3;
        code = lead & 0x07U;
        if (lead == 0xF0) {
            low = 0x90;  // below: an overlong form of U+0000-U+FFFF
        } else if (lead == 0xF4) {
            high = 0x8F;  // above: beyond U+10FFFF
            aboveHigh = Utf8Fault::kAboveMaximum;
        }
    } else if (lead < 0xF8) {
        return {Utf8Fault::kAboveMaximum, 1, 0};
    } else {
        return {Utf8Fault::kInvalidByte, 1, 0};
    }
    for (std::size_t k = 1; k <= need; ++k) {
        if (i + k >= size || !IsContinuation(bytes[i + k])) {
            // k counts the lead and the continuation bytes accepted so far: E2 82 at the end of
            // the text gives 2. The byte that broke the sequence is not consumed, since it may
            // start a character of its own.
            return {Utf8Fault::kTruncated, k, 0};
        }
        const unsigned char byte = bytes[i + k];
        if (k == 1 && byte < low) {
            // Only the lead is consumed, so WidenUtf8 meets the refused byte again as a stray
            // continuation: ED A0 80 becomes three U+FFFD.
            return {belowLow, 1, 0};
        }
        if (k == 1 && byte > high) {
            return {aboveHigh, 1, 0};
        }
        code = (code << 6) | (byte & 0x3FU);
    }
    return {Utf8Fault::kNone, need + 1, code};
}

// Writes one unit, or a surrogate pair from U+10000 up, and returns the place after it. U+1F600
// less 0x10000 is 0xF600, which gives D83D DE00. The caller provides the room and a code that is
// no surrogate.
char16_t* PutCodePoint(std::uint32_t code, char16_t* out) {
    if (code < 0x10000) {
        *out++ = static_cast<char16_t>(code);
    } else {
        code -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (code >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
    return out;
}

// Eight bytes, all ASCII and none NUL.
bool PlainAscii8(const unsigned char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    // A zero byte borrows when 1 is taken from it and so gets its high bit set. The borrow can
    // also flag an 01 byte above it, but only when there is a zero anyway, so the test as a whole
    // stays exact.
    const std::uint64_t hasZero = (word - kOnes) & ~word & kHighs;
    return ((word & kHighs) | hasZero) == 0;
}

}  // namespace

// On a fault it returns before the final resize: out then has as many units as text has bytes, and
// only those before the fault are decoded.
Utf8Check DecodeUtf8(std::string_view text, std::u16string& out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    out.resize(size);  // UTF-16 never needs more units than UTF-8 has bytes
    char16_t* const begin = out.data();
    char16_t* put = begin;
    std::size_t i = 0;
    while (i < size) {
        while (i + 8 <= size && PlainAscii8(bytes + i)) {
            for (std::size_t k = 0; k < 8; ++k) {
                put[k] = bytes[i + k];
            }
            put += 8;
            i += 8;
        }
        // The blocks of eight may have used up the text exactly, and bytes[i] would then lie past
        // its end.
        if (i >= size) {
            break;
        }
        const unsigned char byte = bytes[i];
        if (byte == 0) {
            return {Utf8Fault::kNul, i};
        }
        if (byte < 0x80) {
            *put++ = byte;
            ++i;
            continue;
        }
        const Sequence sequence = DecodeSequence(bytes, size, i);
        if (sequence.fault != Utf8Fault::kNone) {
            return {sequence.fault, i};
        }
        put = PutCodePoint(sequence.code, put);
        i += sequence.length;
    }
    out.resize(static_cast<std::size_t>(put - begin));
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

void EncodeUtf8(std::u16string_view text, std::string& out) {
    // The exact length first, so that a short name fits the string's own small buffer.
    const std::size_t size = text.size();
    // This pass must sort the units just as the writing pass below does: a length counted too
    // short would let that pass write beyond the string.
    std::size_t length = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            length += 1;
        } else if (unit < 0x800) {
            length += 2;
        } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < size && text[i + 1] >= 0xDC00 &&
                   text[i + 1] <= 0xDFFF) {
            length += 4;
            ++i;
        } else {
            length += 3;  // the rest of the BMP, and U+FFFD for an unpaired surrogate
        }
    }
    out.resize(length);
    char* put = out.data();
    for (std::size_t i = 0; i < size; ++i) {
        std::uint32_t code = text[i];
        if (code < 0x80) {
            *put++ = static_cast<char>(code);
            continue;
        }
        if (code >= 0xD800 && code <= 0xDFFF) {
            if (code <= 0xDBFF && i + 1 < size && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step skips
                // the low surrogate, which is used up here.
                code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00U);
                ++i;
            } else {
                code = kReplacement;
            }
        }
        // Each branch writes all bytes but the last, which has the same form for every length and
        // follows after them.
        if (code < 0x800) {
            *put++ = static_cast<char>(0xC0 | (code >> 6));
        } else if (code < 0x10000) {
            *put++ = static_cast<char>(0xE0 | (code >> 12));
            *put++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        } else {
            *put++ = static_cast<char>(0xF0 | (code >> 18));
            *put++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *put++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        }
        *put++ = static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Unlike DecodeUtf8 it never fails, and it keeps a NUL byte as U+0000.
std::u16string WidenUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // One unit per byte is enough: a fault consumes at least one byte and writes one unit, and
    // four bytes make at most two.
    std::u16string out(size, u'\0');
    char16_t* const begin = out.data();
    char16_t* put = begin;
    std::size_t i = 0;
    while (i < size) {
        if (bytes[i] < 0x80) {
            *put++ = bytes[i++];
            continue;
        }
        const Sequence sequence = DecodeSequence(bytes, size, i);
        if (sequence.fault == Utf8Fault::kNone) {
            put = PutCodePoint(sequence.code, put);
        } else {
            *put++ = kReplacement;  // one per maximal invalid subpart
        }
        i += sequence.length;
    }
    out.resize(static_cast<std::size_t>(put - begin));
    return out;
}

}  // namespace vandrel::cli
