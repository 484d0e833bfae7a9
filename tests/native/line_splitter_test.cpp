#include "line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vandrel::cli {
namespace {

using Lines = std::vector<std::string>;

Lines Split(const std::string& text, std::size_t pieceSize) {
    Lines lines;
    LineSplitter splitter;
    const auto take = [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    };
    for (std::size_t i = 0; i < text.size(); i += pieceSize) {
        EXPECT_TRUE(splitter.Feed(std::string_view(text).substr(i, pieceSize), take));
    }
    EXPECT_TRUE(splitter.Finish(take));
    EXPECT_EQ(splitter.Lines(), lines.size());
    return lines;
}

struct SplitCase {
    std::string text;
    Lines lines;
};

class LineSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitting, GivesOneLineMoreThanLineBreaks) {
    for (std::size_t pieceSize : {1U, 2U, 3U, 4U, 7U, 1000U}) {
        EXPECT_EQ(Split(GetParam().text, pieceSize), GetParam().lines) << "pieces of " << pieceSize;
    }
}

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
    LineSplitter splitter;
    Lines lines;
    const auto takeTwo = [&](std::string_view line) {
        lines.emplace_back(line);
        return lines.size() < 2;
    };
    EXPECT_FALSE(splitter.Feed("a\nb\nc\nd", takeTwo));
    EXPECT_EQ(lines, (Lines{"a", "b"}));
    EXPECT_EQ(splitter.Lines(), 2U);
}

TEST(LineSplitter, LongLineAcrossManyPieces) {
    const std::string name(3'000'000, 'x');
    EXPECT_EQ(Split(name + "\r\n" + name, 65536), (Lines{name, name}));
}

}  // namespace
}  // namespace vandrel::cli
