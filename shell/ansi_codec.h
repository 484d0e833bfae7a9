#pragma once

#include <string>
#include <string_view>

// Conversions between the controls' UTF-16 text and the 8-bit text of the current
// thread's ANSI code page, with the platform's defaults: no flags and no default
// character of our own, so a missing character becomes the code page's best-fit
// substitute or its default character.
std::string NarrowToAnsi(std::u16string_view wide);
std::u16string WidenFromAnsi(std::string_view narrow);
