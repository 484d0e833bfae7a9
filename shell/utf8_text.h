#pragma once

#include <string>
#include <string_view>

// Conversions between the controls' UTF-16 text and the engine's 8-bit text, UTF-8.
//
// A surrogate without its partner (only a broken paste puts one in a box) has no UTF-8
// form. The system's converter would turn it into U+FFFD, so that "a" + U+D800 and
// "a" + U+FFFD became one name. Instead it is written in the three-byte form that the
// UTF-8 pattern gives its value (ED A0 80 to ED BF BF, known as WTF-8): distinct box texts
// stay distinct byte strings, and widening gives back the very same unit. Every other
// character is plain UTF-8.
std::string NarrowToUtf8(std::u16string_view wide);

// The inverse of NarrowToUtf8, lone surrogates included. A byte that starts no valid
// sequence (never one that NarrowToUtf8 wrote) becomes U+FFFD.
std::u16string WidenFromUtf8(std::string_view utf8);
