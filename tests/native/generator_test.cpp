/*
 * Checks Generator against fixed expected sequences, and ThreadGenerator for keeping a separate
 * state in each thread. A parameterised test compares the first ten draws of four seeds, among
 * them 0 and the largest 32-bit value. The later tests reuse numbers from that table: 41 opens
 * seed 1, and 38 then 7719 open seed 0.
 */
#include "generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace vandrel {
namespace {

struct FirstDraws {
    std::uint32_t seed;
    std::vector<int> draws;
};

class GeneratorFirstDraws : public ::testing::TestWithParam<FirstDraws> {};

TEST_P(GeneratorFirstDraws, MatchThePlatformGenerator) {
    Generator generator;
    generator.Seed(GetParam().seed);
    std::vector<int> draws;
    for (std::size_t i = 0; i < GetParam().draws.size(); ++i) {
        draws.push_back(generator.Next());
    }
    EXPECT_EQ(draws, GetParam().draws);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, GeneratorFirstDraws,
    ::testing::Values(
        FirstDraws{0, {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285, 10450, 30612}},
        FirstDraws{1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
        FirstDraws{12345, {7584, 19164, 25795, 22125, 5828, 23405, 27477, 5413, 29072, 23404}},
        FirstDraws{4294967295U, {35, 29739, 3374, 11141, 31308, 7870, 5253, 2445, 26706, 3992}}));

// Every draw is one of the 15-bit values, and a long run meets each of them: a mask or a
// shift that keeps too few bits or too many fails one half or the other.
TEST(Generator, DrawsCoverEvery15BitValueAndNothingElse) {
    Generator generator(7);
    std::vector<bool> seen(32768);
    // A million draws over 32768 values give about 30 for each, and the fixed seed makes every run
    // the same.
    for (int i = 0; i < 1000000; ++i) {
        const int draw = generator.Next();
        // These two stop the test before a draw outside the range could index beyond the end of
        // seen.
        ASSERT_GE(draw, 0);
        ASSERT_LE(draw, 32767);
        seen[static_cast<std::size_t>(draw)] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0);
}

TEST(Generator, UnseededStartsAsSeededWithOne) {
    Generator generator;
    EXPECT_EQ(generator.Next(), 41);
}

TEST(Generator, ReseedingRestartsTheSequence) {
    Generator generator;
    generator.Seed(0);
    const int first = generator.Next();
    generator.Next();
    generator.Seed(0);
    EXPECT_EQ(generator.Next(), first);
}

TEST(ThreadGenerator, IsOnePerThreadAndKeepsItsStateFromCallToCall) {
    ThreadGenerator().Seed(0);
    const Generator* otherThreads = nullptr;
    int otherThreadsFirst = -1;
    std::thread other([&] {
        otherThreads = &ThreadGenerator();
        otherThreadsFirst = ThreadGenerator().Next();
    });
    other.join();
    // The other thread has ended, so its pointer is only compared, never dereferenced. This
    // thread's generator existed before the other was made, so equal addresses can't come from
    // reused memory.
    EXPECT_NE(otherThreads, &ThreadGenerator());
    EXPECT_EQ(otherThreadsFirst, 41);  // seeded with 1, untouched by this thread's seeding
    EXPECT_EQ(ThreadGenerator().Next(), 38);
    EXPECT_EQ(ThreadGenerator().Next(), 7719);
}

}  // namespace
}  // namespace vandrel
