#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "draw.h"
#include "intake.h"

// The draw that the engine, in this process, makes of a roster with a seed: what the
// command line's output must show.
namespace vandrel::testing {

struct EnginePair {
    std::string host;
    std::string guest;
    bool needsHost = false;
};

struct EngineDraw {
    std::vector<EnginePair> pairs;
    std::string freeRound;  // empty when there is none
    std::size_t rosterSize = 0;
};

// `text` holds the roster's lines, each ended by "\n".
inline EngineDraw DrawInProcess(std::string_view text, std::uint32_t seed) {
    intake::Clear();
    draw::Clear();
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n')) {
        intake::TakeLine(text.substr(0, lf));
        text.remove_prefix(lf + 1);
    }
    intake::TakeLine(text);
    draw::DrawAndPair([seed] { return seed; });
    EngineDraw drawn;
    for (std::size_t k = 0; k < draw::MatchCount(); ++k) {
        const draw::Match match = draw::MatchAt(k);
        drawn.pairs.push_back({std::string(match.host), std::string(match.guest), match.needsHost});
    }
    drawn.freeRound = draw::FreeRoundPlayer();
    drawn.rosterSize = intake::Roster().Size();
    return drawn;
}

}  // namespace vandrel::testing
