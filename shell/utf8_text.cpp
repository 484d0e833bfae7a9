/*
 * Converts between UTF-16 and UTF-8 one character at a time. Narrowing joins a surrogate pair into
 * one code before AppendUtf8 writes it; widening has DecodeAt read a code and its length, and
 * AppendUtf16 splits it into units again. Malformed UTF-8 doesn't stop the conversion: it yields a
 * replacement and reading resumes at the next byte.
 */
#include "utf8_text.h"

#include "utf8_encode.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
    } else {
        // U+1F600 leaves 0xF600 here, which gives the units D83D and DE00.
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
}

struct Decoded {
    char32_t code;
    std::size_t length;
};

// The character whose sequence starts at `at`; surrogate values in three bytes are taken.
Decoded DecodeAt(std::string_view utf8, std::size_t at) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    // The sequence's length, the value bits of its lead byte, and the smallest value
    // that needs this many bytes (anything smaller is an overlong form).
    std::size_t length = 4;
    char32_t code = lead & 0x07;
    char32_t smallest = 0x10000;
    // C0 and C1 could only start overlong forms, so they fall through to the replacement below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if (lead < 0xF0 || lead > 0xF4) {
        return {kReplacement, 1};
    }
    if (utf8.size() - at < length) {
        return {kReplacement, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(utf8[at + i]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is consumed: E2 41 gives U+FFFD, then 'A'.
            return {kReplacement, 1};
        }
        code = (code << 6) | (next & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800; F4 90 80 80 decodes to 0x110000, past the last code
    // point.
    if (code < smallest || code > 0x10FFFF) {
        return {kReplacement, 1};
    }
    return {code, length};
}

}  // namespace

std::string NarrowToUtf8(std::u16string_view wide) {
    std::string narrow;
    narrow.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t code = wide[i];
        if (IsHighSurrogate(code) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) {
            code = 0x10000 + ((code - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        vandrel::AppendUtf8(narrow, code);
    }
    return narrow;
}

std::u16string WidenFromUtf8(std::string_view utf8) {
    std::u16string wide;
    // Enough for any input, as no sequence yields more units than it has bytes.
    wide.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const Decoded decoded = DecodeAt(utf8, at);
        AppendUtf16(wide, decoded.code);
        at += decoded.length;
    }
    return wide;
}
