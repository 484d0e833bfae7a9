#include "utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vandrel::cli {
namespace {

struct Valid {
    std::string bytes;
    std::u16string text;
};

class DecodeValid : public ::testing::TestWithParam<Valid> {};

TEST_P(DecodeValid, GivesTheText) {
    std::u16string out = u"stale";
    const Utf8Check check = DecodeUtf8(GetParam().bytes, out);
    EXPECT_TRUE(check.Ok()) << DescribeUtf8Fault(check.fault) << " at " << check.offset;
    EXPECT_EQ(out, GetParam().text);
    std::string back;
    EncodeUtf8(out, back);
    EXPECT_EQ(back, GetParam().bytes);
    EXPECT_EQ(WidenUtf8(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, DecodeValid,
    ::testing::Values(
        Valid{"", u""}, Valid{"Anna*", u"Anna*"},
        Valid{"a long ascii name, longer than eight", u"a long ascii name, longer than eight"},
        Valid{"\x7F", u"\x7F"}, Valid{"\xC2\x80", u"\u0080"}, Valid{"\xDF\xBF", u"\u07FF"},
        Valid{"\xE0\xA0\x80", u"\u0800"}, Valid{"\xED\x9F\xBF", u"\uD7FF"},
        Valid{"\xEE\x80\x80", u"\uE000"}, Valid{"\xEF\xBB\xBF", u"\uFEFF"},
        Valid{"\xEF\xBF\xBF", u"\uFFFF"}, Valid{"\xF0\x90\x80\x80", u"\U00010000"},
        Valid{"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        Valid{"J\xC3\xBCrgen M\xC3\xBCller*", u"J\u00FCrgen M\u00FCller*"},
        Valid{"\xE5\xBC\xA0\xE4\xBC\x9F \xF0\x9F\x98\x80", u"\u5F20\u4F1F \U0001F600"},
        Valid{"abcdefg\xC3\xA9hijklmnop", u"abcdefg\u00E9hijklmnop"}));

struct Invalid {
    std::string bytes;
    Utf8Fault fault;
    std::size_t offset;
};

class DecodeInvalid : public ::testing::TestWithParam<Invalid> {};

TEST_P(DecodeInvalid, NamesTheFaultAndWhereItStarts) {
    std::u16string out;
    const Utf8Check check = DecodeUtf8(GetParam().bytes, out);
    EXPECT_EQ(check.fault, GetParam().fault) << DescribeUtf8Fault(check.fault);
    EXPECT_EQ(check.offset, GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, DecodeInvalid,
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

TEST(Utf8, EncodeReplacesUnpairedSurrogates) {
    std::string out;
    EncodeUtf8(
        u"a\xD800"
        u"b",
        out);
    EXPECT_EQ(out,
              "a\xEF\xBF\xBD"
              "b");
    EncodeUtf8(u"\xDC00\xD800", out);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
    EncodeUtf8(u"\xD83D\xDE00", out);
    EXPECT_EQ(out, "\xF0\x9F\x98\x80");
    EncodeUtf8(u"\xD83D", out);
    EXPECT_EQ(out, "\xEF\xBF\xBD");
}

TEST(Utf8, WidenReplacesEachMaximalInvalidSubpart) {
    EXPECT_EQ(WidenUtf8("a\x80"
                        "b"),
              u"a\uFFFD"
              "b");
    EXPECT_EQ(WidenUtf8("\xE2\x82"), u"\uFFFD");
    EXPECT_EQ(WidenUtf8("\xE2\x82x"), u"\uFFFDx");
    EXPECT_EQ(WidenUtf8("\xC0\x80"), u"\uFFFD\uFFFD");
    EXPECT_EQ(WidenUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(WidenUtf8(std::string("\0", 1)), std::u16string(1, u'\0'));
}

// Every scalar value survives decode and encode; random bytes never crash the decoder,
// and when it accepts them, encoding gives them back.
TEST(Utf8, RoundTripsAndRandomBytes) {
    std::mt19937 random(3);
    std::uniform_int_distribution<std::uint32_t> codePoint(1, 0x10FFFF);
    for (int i = 0; i < 20000; ++i) {
        std::u16string text;
        for (int k = 0; k < 5; ++k) {
            std::uint32_t c = codePoint(random);
            if (c >= 0xD800 && c <= 0xDFFF) {
                c = 'x';
            }
            if (c < 0x10000) {
                text += static_cast<char16_t>(c);
            } else {
                text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
        }
        std::string bytes;
        EncodeUtf8(text, bytes);
        std::u16string back;
        ASSERT_TRUE(DecodeUtf8(bytes, back).Ok());
        ASSERT_EQ(back, text);
    }
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 20000; ++i) {
        std::string bytes(static_cast<std::size_t>(byte(random) % 12), '\0');
        for (char& b : bytes) {
            b = static_cast<char>(byte(random) | (i % 2 == 0 ? 0x80 : 0));
        }
        std::u16string text;
        if (DecodeUtf8(bytes, text).Ok()) {
            std::string again;
            EncodeUtf8(text, again);
            ASSERT_EQ(again, bytes);
        }
        EXPECT_LE(WidenUtf8(bytes).size(), bytes.size());
    }
}

}  // namespace
}  // namespace vandrel::cli
