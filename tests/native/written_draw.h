#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats.h"
#include "pairings.h"

// The engine's draw as every front end writes it: the tourney layer's text writer over
// the engine's lists.
namespace vandrel::testing {

inline std::string WrittenDraw(std::string_view lineBreak) {
    tourney::StringSink text;
    tourney::WriteRound(tourney::Format::kText, tourney::Pairings::FromEngine(0, 0), lineBreak,
                        text);
    return std::move(text.text);
}

// The pairing lines, without their line breaks.
inline std::vector<std::string> WrittenLines() {
    const std::string text = WrittenDraw("\n");
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace vandrel::testing
