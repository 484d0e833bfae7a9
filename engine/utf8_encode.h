#pragma once

#include <string>

// The engine keeps names as UTF-8; front ends that build names from code points (a
// text box's UTF-16, a JSON escape) append them with this.
namespace vandrel {

// Appends the UTF-8 form of `code`. A lone surrogate (U+D800 to U+DFFF) gets the same
// three-byte form as any other code point below U+10000, so that it stays distinct from
// every other text and converts back to the same unit.
inline void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace vandrel
