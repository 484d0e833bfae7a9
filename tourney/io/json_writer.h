#pragma once

#include <string_view>

#include "byte_sink.h"

// What every json this program writes (rounds, standings, the tourney file) writes alike.
namespace vandrel::tourney {

// `text` as a JSON string, quoted. Besides the quote, the backslash and the control
// characters, U+2028 and U+2029 are escaped: JavaScript before ES2019 ends a line at them,
// even inside a string.
void WriteJsonString(std::string_view text, ByteSink& out);

}  // namespace vandrel::tourney
