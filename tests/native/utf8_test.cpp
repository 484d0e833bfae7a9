/*
 * Checks which byte strings the UTF-8 check passes and, for the others, which fault it names and
 * at what offset. Two hand-written tables feed the parameterised tests, one row to a test, and
 * cover the edges of each sequence length. Two seeded loops then go beyond the tables: characters
 * built by a small encoder here must pass, and random bytes must give an offset within the string.
 */
#include "utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vandrel::tourney {
namespace {

class CheckValid : public ::testing::TestWithParam<std::string> {};

TEST_P(CheckValid, FindsNoFault) {
    const Utf8Check check = CheckUtf8(GetParam());
    EXPECT_TRUE(check.Ok()) << DescribeUtf8Fault(check.fault) << " at " << check.offset;
}

// The short rows sit at the edges of what is allowed: U+0080 and U+07FF for two bytes, U+D7FF and
// U+E000 on either side of the surrogates, U+10FFFF at the top. In the last row the two bytes of
// the accented letter are at indexes 7 and 8, so they straddle an eight-byte boundary.
INSTANTIATE_TEST_SUITE_P(Utf8, CheckValid,
                         ::testing::Values("", "Anna*", "a long ascii name, longer than eight",
                                           "\x7F", "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80",
                                           "\xED\x9F\xBF", "\xEE\x80\x80", "\xEF\xBB\xBF",
                                           "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF",
                                           "J\xC3\xBCrgen M\xC3\xBCller*",
                                           "\xE5\xBC\xA0\xE4\xBC\x9F \xF0\x9F\x98\x80",
                                           "abcdefg\xC3\xA9hijklmnop"));

struct Invalid {
    std::string bytes;
    Utf8Fault fault;
    // Index of the first byte of the faulty sequence, not of the byte that breaks it: "ab\xE2\x82"
    // ends too early at 4 but is reported at 2.
    std::size_t offset;
};

class CheckInvalid : public ::testing::TestWithParam<Invalid> {};

TEST_P(CheckInvalid, NamesTheFaultAndWhereItStarts) {
    const Utf8Check check = CheckUtf8(GetParam().bytes);
    EXPECT_EQ(check.fault, GetParam().fault) << DescribeUtf8Fault(check.fault);
    EXPECT_EQ(check.offset, GetParam().offset);
}

// Rows with a NUL give their length, since a string made from a bare literal would stop at the
// NUL. A lead byte can settle the fault alone: F7 is above the maximum even with nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Utf8, CheckInvalid,
    ::testing::Values(
        Invalid{std::string("\0", 1), Utf8Fault::kNul, 0},
        Invalid{std::string("Anna\0Bob", 8), Utf8Fault::kNul, 4},
        Invalid{std::string("abcdefghij\0", 11), Utf8Fault::kNul, 10},
        Invalid{"\x80", Utf8Fault::kStrayContinuation, 0},
        Invalid{"ab\xBF", Utf8Fault::kStrayContinuation, 2},
        Invalid{"\xC3\xA9\xA9", Utf8Fault::kStrayContinuation, 2},
        Invalid{"\xC0\x80", Utf8Fault::kOverlong, 0}, Invalid{"\xC1\xBF", Utf8Fault::kOverlong, 0},
        Invalid{"\xE0\x80\x80", Utf8Fault::kOverlong, 0},
        Invalid{"\xE0\x9F\xBF", Utf8Fault::kOverlong, 0},
        Invalid{"\xF0\x80\x80\x80", Utf8Fault::kOverlong, 0},
        Invalid{"\xF0\x8F\xBF\xBF", Utf8Fault::kOverlong, 0},
        Invalid{"x\xED\xA0\x80", Utf8Fault::kSurrogate, 1},
        Invalid{"\xED\xBF\xBF", Utf8Fault::kSurrogate, 0},
        Invalid{"\xF4\x90\x80\x80", Utf8Fault::kAboveMaximum, 0},
        Invalid{"\xF5\x80\x80\x80", Utf8Fault::kAboveMaximum, 0},
        Invalid{"\xF7", Utf8Fault::kAboveMaximum, 0},
        Invalid{"\xF8\x88\x80\x80\x80", Utf8Fault::kInvalidByte, 0},
        Invalid{"\xFF", Utf8Fault::kInvalidByte, 0}, Invalid{"\xFE", Utf8Fault::kInvalidByte, 0},
        Invalid{"\xC3", Utf8Fault::kTruncated, 0}, Invalid{"ab\xE2\x82", Utf8Fault::kTruncated, 2},
        Invalid{"\xE2\x82x", Utf8Fault::kTruncated, 0},
        Invalid{"\xF0\x9F\x98", Utf8Fault::kTruncated, 0},
        Invalid{"\xF0\x9F\x98 ", Utf8Fault::kTruncated, 0},
        Invalid{"\xC3\xC3\xA9", Utf8Fault::kTruncated, 0}));

TEST(Utf8, EveryFaultHasWords) {
    for (const Utf8Fault fault :
         {Utf8Fault::kNul, Utf8Fault::kStrayContinuation, Utf8Fault::kInvalidByte,
          Utf8Fault::kOverlong, Utf8Fault::kSurrogate, Utf8Fault::kAboveMaximum,
          Utf8Fault::kTruncated}) {
        EXPECT_FALSE(DescribeUtf8Fault(fault).empty());
    }
}

// Each continuation byte carries six bits, the lead byte the rest: 0xE9 gives 0xC0 | 3 and 0x80 |
// 0x29, so C3 A9. Surrogates are encoded like any other code, so the caller must keep them out.
std::string Encoded(std::uint32_t code) {
    if (code < 0x80) {
        return std::string(1, static_cast<char>(code));
    }
    if (code < 0x800) {
        return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
    }
    if (code < 0x10000) {
        return {static_cast<char>(0xE0 | (code >> 12)),
                static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                static_cast<char>(0x80 | (code & 0x3F))};
    }
    return {static_cast<char>(0xF0 | (code >> 18)), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
}

// Every scalar value passes, in long mixed texts too; random bytes never crash the check.
TEST(Utf8, ScalarValuesAndRandomBytes) {
    std::mt19937 random(3);
    // Starts at 1 because NUL is a fault.
    std::uniform_int_distribution<std::uint32_t> codePoint(1, 0x10FFFF);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int k = 0; k < 5; ++k) {
            const std::uint32_t c = codePoint(random);
            text += Encoded(c >= 0xD800 && c <= 0xDFFF ? 'x' : c);
            // Zero to eight letters of padding shift where the next character starts.
            text += std::string(static_cast<std::size_t>(i % 9), 'a');
        }
        ASSERT_TRUE(CheckUtf8(text).Ok()) << i;
    }
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 20000; ++i) {
        std::string bytes(static_cast<std::size_t>(byte(random) % 12), '\0');
        for (char& b : bytes) {
            // Even runs set the top bit of every byte, so no ASCII comes between the sequences;
            // odd runs mix both.
            b = static_cast<char>(byte(random) | (i % 2 == 0 ? 0x80 : 0));
        }
        const Utf8Check check = CheckUtf8(bytes);
        EXPECT_LE(check.offset, bytes.size());
    }
}

}  // namespace
}  // namespace vandrel::tourney
