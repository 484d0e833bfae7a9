// Generate when the memory runs out: the engine's std::bad_alloc comes back as a refusal
// with the catalogue's message, and the next Generate draws as if nothing had happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "block_limit.h"
#include "formats.h"
#include "generate.h"
#include "messages.h"

namespace vandrel::tourney {
namespace {

constexpr std::string_view kSmallRoster = "Anna\nBob*\nCleo\nDan*\nEve";
constexpr std::uint32_t kSeed = 7;

std::string BigRoster() {
    std::string roster;
    for (int i = 0; i < 10000; ++i) {
        roster += "Player " + std::to_string(i) + (i % 3 == 0 ? "*\n" : "\n");
    }
    return roster;
}

std::string DrawnText(std::string_view roster) {
    const Generated generated = Generate(TextLines(roster), [] { return kSeed; });
    EXPECT_EQ(generated.refusal, Refusal::kNone) << generated.message.text;
    StringSink text;
    WriteRound(Format::kText, generated.pairings, "\n", text);
    return text.text;
}

// The largest block the heap gives: each limit stops the big roster at another step
// (intake's first reservation, its growing lists, the duplicate index).
TEST(GenerateOutOfMemory, IsRefusedWithTheCatalogueMessageAndTheNextDrawIsUnchanged) {
    const std::string big = BigRoster();
    const std::string smallDraw = DrawnText(kSmallRoster);
    for (const std::size_t largestBlock :
         {std::size_t{1} << 10, std::size_t{16} << 10, std::size_t{64} << 10}) {
        const testing::BlockLimit limit(largestBlock);
        int seedsRead = 0;
        const Generated refused = Generate(TextLines(big), [&] {
            ++seedsRead;
            return kSeed;
        });
        EXPECT_EQ(refused.refusal, Refusal::kOutOfMemory) << largestBlock;
        EXPECT_EQ(refused.message.caption, messages::kErrorCaption);
        EXPECT_EQ(refused.message.text, messages::kOutOfMemory);
        EXPECT_EQ(seedsRead, 0) << largestBlock;
        EXPECT_EQ(DrawnText(kSmallRoster), smallDraw) << largestBlock;
    }
    // With the memory back, the big roster itself is drawn: 5,000 pairs.
    const std::string bigDraw = DrawnText(big);
    EXPECT_EQ(std::count(bigDraw.begin(), bigDraw.end(), '\n'), 5000);
}

}  // namespace
}  // namespace vandrel::tourney
