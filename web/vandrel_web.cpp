// The page's way into the engine: one Generate, from the UTF-8 text of the Players box to
// the text the page shows. The page's script copies the text in, calls vandrel_generate
// and reads the result; everything else about the page lives in its script.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats.h"
#include "generate.h"

namespace {

// What vandrel_generate did; the page's script knows the same numbers.
enum Outcome : int {
    kPaired = 0,       // the result is the pairing text
    kTooFewNames = 1,  // the result is the message
    kDuplicates = 2,   // the result is the duplicate report
};

std::string result;

// Lines are cut as the command line cuts its input; the messages are the other front
// ends' words, with CR LF line breaks as the page's script expects.
Outcome Generate(std::string_view text, std::uint32_t seed) {
    using namespace vandrel::tourney;
    const Generated generated =
        vandrel::tourney::Generate(TextLines(text), [seed] { return seed; });
    switch (generated.refusal) {
        case Refusal::kNone:
            break;
        case Refusal::kDuplicates:
            result = WithCrLf(generated.message.text);
            return kDuplicates;
        case Refusal::kTooFewNames:
        case Refusal::kNoRoundAvoids:
            result = WithCrLf(generated.message.text);
            return kTooFewNames;
    }
    StringSink pairingText;
    WriteRound(Format::kText, generated.pairings, "\r\n", pairingText);
    result = std::move(pairingText.text);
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
