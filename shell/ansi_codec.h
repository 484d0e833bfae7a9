#pragma once

#include "text_codec.h"

// Conversions between the controls' UTF-16 text and the 8-bit text of the current
// thread's ANSI code page, with the platform's defaults: no flags and no default
// character of our own, so a missing character becomes the code page's best-fit
// substitute or its default character.
vandrel::TextCodec ThreadAnsiCodec();
