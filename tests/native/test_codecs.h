#pragma once

#include <string>
#include <string_view>

#include "text_codec.h"

namespace vandrel::testing {

// A toy ANSI code page, to test what the Windows program's conversions do: ASCII and
// Latin-1 (U+00A0-U+00FF) map to themselves; a few characters have best-fit substitutes
// (U+0100 'A' with macron -> 'A', U+0101 -> 'a', U+2217 asterisk operator -> '*'); every
// other character, and a surrogate pair as a whole, becomes the default character '?'.
inline const TextCodec& ToyCodePage() {
    static const TextCodec codec{
        [](std::u16string_view text) {
            std::string bytes;
            for (std::size_t i = 0; i < text.size(); ++i) {
                const char16_t c = text[i];
                if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
                    bytes += static_cast<char>(c);
                } else if (c == 0x0100) {
                    bytes += 'A';
                } else if (c == 0x0101) {
                    bytes += 'a';
                } else if (c == 0x2217) {
                    bytes += '*';
                } else {
                    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
                        text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                        ++i;
                    }
                    bytes += '?';
                }
            }
            return bytes;
        },
        [](std::string_view bytes) {
            std::u16string text;
            for (const char b : bytes) {
                const auto u = static_cast<unsigned char>(b);
                text += u >= 0x80 && u < 0xA0 ? char16_t{0xFFFD} : char16_t{u};
            }
            return text;
        },
    };
    return codec;
}

// Latin-1 both ways: each UTF-16 unit below 256 is one byte (tests use ASCII only).
inline const TextCodec& Latin1() {
    static const TextCodec codec{
        [](std::u16string_view text) {
            std::string bytes;
            for (const char16_t c : text) {
                bytes += static_cast<char>(c);
            }
            return bytes;
        },
        [](std::string_view bytes) {
            std::u16string text;
            for (const char b : bytes) {
                text += static_cast<char16_t>(static_cast<unsigned char>(b));
            }
            return text;
        },
    };
    return codec;
}

// Widens ASCII test text.
inline std::u16string W(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace vandrel::testing
