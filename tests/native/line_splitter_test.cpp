/*
 * Tests the splitting of a text into lines, both through SplitLines, which hands each line to a
 * callback until that returns false, and through LineCursor, which gives one line per call to
 * Next. Together the cases fix how line breaks, carriage returns and a leading byte order mark are
 * treated.
 */
#include "line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vandrel::tourney {
namespace {

using Lines = std::vector<std::string>;

// Copies every line and never asks to stop, so it can also check that the reported count equals
// the number of callbacks.
Lines Split(const std::string& text) {
    Lines lines;
    const SplitResult result = SplitLines(text, [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.lines, lines.size());
    return lines;
}

struct SplitCase {
    std::string text;
    Lines lines;
};

class LineSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitting, GivesOneLineMoreThanLineBreaks) {
    EXPECT_EQ(Split(GetParam().text), GetParam().lines);
}

// One carriage return is dropped before a line break or at the end of the text; others stay, so
// "a\r\r\nb" gives "a\r" and "b". Only one complete byte order mark at the very start is removed.
// The literals are broken after \xBF because a following A, a or b would be read as another hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    Input, LineSplitting,
    ::testing::Values(SplitCase{"", {""}}, SplitCase{"Anna", {"Anna"}},
                      SplitCase{"Anna\n", {"Anna", ""}}, SplitCase{"a\nb", {"a", "b"}},
                      SplitCase{"a\r\nb\r\n", {"a", "b", ""}}, SplitCase{"a\r\nb\r", {"a", "b"}},
                      SplitCase{"a\r\r\nb", {"a\r", "b"}}, SplitCase{"a\rb\n", {"a\rb", ""}},
                      SplitCase{"\n\n", {"", "", ""}}, SplitCase{"\r", {""}},
                      SplitCase{"\r\r", {"\r"}}, SplitCase{"\xEF\xBB\xBF", {""}},
                      SplitCase{"\xEF\xBB\xBF"
                                "Anna\nBob",
                                {"Anna", "Bob"}},
                      SplitCase{"\xEF\xBB\xBF\xEF\xBB\xBF"
                                "a",
                                {"\xEF\xBB\xBF"
                                 "a"}},
                      SplitCase{"a\n\xEF\xBB\xBF"
                                "b",
                                {"a",
                                 "\xEF\xBB\xBF"
                                 "b"}},
                      SplitCase{"\xEF\xBB", {"\xEF\xBB"}},
                      SplitCase{"\xEF\xBB\n", {"\xEF\xBB", ""}}, SplitCase{"ab", {"ab"}},
                      SplitCase{"\xEF\xBB\xBF\r\n", {"", ""}}));

TEST(LineSplitter, StopsWhenTheCallerSaysSo) {
    Lines lines;
    const SplitResult result = SplitLines("a\nb\nc\nd", [&](std::string_view line) {
        lines.emplace_back(line);
        // False on the second line ends the split, yet that line still counts, hence 2 below.
        return lines.size() < 2;
    });
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(lines, (Lines{"a", "b"}));
    EXPECT_EQ(result.lines, 2U);
}

TEST(LineSplitter, CursorsWalkTheSameLinesIndependently) {
    const std::string text = "a\r\nbb\n\nccc";
    LineCursor ahead(text);
    LineCursor behind(text);
    std::string_view line;
    ASSERT_TRUE(ahead.Next(line));
    ASSERT_TRUE(ahead.Next(line));
    EXPECT_EQ(line, "bb");
    ASSERT_TRUE(behind.Next(line));
    EXPECT_EQ(line, "a");
    // Reads the empty third line, then the fourth, which ends without a line break.
    EXPECT_TRUE(ahead.Next(line) && ahead.Next(line));
    EXPECT_EQ(line, "ccc");
    EXPECT_FALSE(ahead.Next(line));
    // The failed call to Next has not raised the count.
    EXPECT_EQ(ahead.Lines(), 4U);
    EXPECT_EQ(behind.Lines(), 1U);
}

TEST(LineSplitter, LongLines) {
    const std::string name(3'000'000, 'x');
    EXPECT_EQ(Split(name + "\r\n" + name), (Lines{name, name}));
}

}  // namespace
}  // namespace vandrel::tourney
