// The page's way into the engine: one Generate, from the UTF-8 text of the Players box to
// the text the page shows. The page's script copies the text in, calls vandrel_generate
// and reads the result; everything else about the page lives in its script.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "draw.h"
#include "intake.h"
#include "line_splitter.h"

namespace {

// What vandrel_generate did; the page's script knows the same numbers.
enum Outcome : int {
    kPaired = 0,       // the result is the pairing text
    kTooFewNames = 1,  // the result is the message
    kDuplicates = 2,   // the result is the duplicate report
};

constexpr std::string_view kTooFewNamesText =
    "It looks like you forgot to enter at least two names! Please try again.";

std::string result;

Outcome Refuse(Outcome outcome, std::string_view message) {
    result.assign(message);
    return outcome;
}

// Like the other front ends: the text must have two lines at least (a text ending in a
// line break has an empty last line, which counts), and after intake and the duplicate
// check the roster two entries at least. Lines are cut as the command line cuts its input.
Outcome Generate(std::string_view text, std::uint32_t seed) {
    using namespace vandrel;
    intake::Clear();
    draw::Clear();
    result.clear();

    if (text.find('\n') == std::string_view::npos) {
        return Refuse(kTooFewNames, kTooFewNamesText);
    }
    tourney::SplitLines(text, [](std::string_view line) {
        intake::TakeLine(line);
        return true;
    });
    if (!intake::DuplicateList().Empty()) {
        return Refuse(kDuplicates, intake::DuplicateReport());
    }
    if (intake::Roster().Size() < 2) {
        return Refuse(kTooFewNames, kTooFewNamesText);
    }
    draw::DrawAndPair([seed] { return seed; });
    result = draw::PairingText();
    return kPaired;
}

}  // namespace

extern "C" {

// Draws from the `size` bytes of UTF-8 at `text` with `seed`. Returns an Outcome; the
// text to show (lines ended by CR LF) is then at vandrel_result_data().
EMSCRIPTEN_KEEPALIVE int vandrel_generate(const char* text, std::size_t size, std::uint32_t seed) {
    return Generate(std::string_view(text, size), seed);
}

EMSCRIPTEN_KEEPALIVE const char* vandrel_result_data() { return result.data(); }

EMSCRIPTEN_KEEPALIVE std::size_t vandrel_result_size() { return result.size(); }

}  // extern "C"
