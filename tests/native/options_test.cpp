#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vandrel::cli {
namespace {

using Action = ParsedArguments::Action;

ParsedArguments Parse(std::vector<std::string_view> arguments) { return ParseArguments(arguments); }

TEST(Options, Defaults) {
    const ParsedArguments parsed = Parse({});
    EXPECT_EQ(parsed.action, Action::kRun);
    EXPECT_FALSE(parsed.options.seed.has_value());
    EXPECT_FALSE(parsed.options.crlf);
    EXPECT_FALSE(parsed.options.file.has_value());
}

TEST(Options, AllTogetherInAnyOrder) {
    for (const auto& arguments : std::vector<std::vector<std::string_view>>{
             {"--seed", "42", "--crlf", "players.txt"},
             {"players.txt", "--crlf", "--seed=42"},
             {"--crlf", "--seed", "42", "--", "players.txt"}}) {
        const ParsedArguments parsed = Parse(arguments);
        ASSERT_EQ(parsed.action, Action::kRun) << parsed.error;
        EXPECT_EQ(parsed.options.seed, 42U);
        EXPECT_TRUE(parsed.options.crlf);
        EXPECT_EQ(parsed.options.file, "players.txt");
    }
}

TEST(Options, FormatOutputAndAvoid) {
    const ParsedArguments parsed =
        Parse({"--format", "json", "--avoid", "r1.txt", "-o", "out.json", "--avoid=r2.csv", "in"});
    ASSERT_EQ(parsed.action, Action::kRun) << parsed.error;
    EXPECT_EQ(parsed.options.format, Format::kJson);
    EXPECT_EQ(parsed.options.output, "out.json");
    EXPECT_EQ(parsed.options.avoid, (std::vector<std::string>{"r1.txt", "r2.csv"}));
    EXPECT_EQ(parsed.options.file, "in");
    EXPECT_EQ(Parse({"--format=csv", "--output=-"}).options.format, Format::kCsv);
    EXPECT_EQ(Parse({"--output", "-"}).options.output, "-");
    EXPECT_FALSE(Parse({}).options.format.has_value());
    EXPECT_EQ(Parse({"-o", "--crlf"}).options.output, "--crlf");
}

TEST(Options, DashAndDoubleDash) {
    EXPECT_EQ(Parse({"-"}).options.file, "-");
    EXPECT_EQ(Parse({"--", "--crlf"}).options.file, "--crlf");
    EXPECT_EQ(Parse({"--", "-"}).options.file, "-");
    EXPECT_EQ(Parse({""}).options.file, "");
}

TEST(Options, HelpAndVersion) {
    EXPECT_EQ(Parse({"--help"}).action, Action::kHelp);
    EXPECT_EQ(Parse({"--version"}).action, Action::kVersion);
    EXPECT_EQ(Parse({"-h"}).action, Action::kHelp);
    EXPECT_EQ(Parse({"-V"}).action, Action::kVersion);
    EXPECT_EQ(Parse({"a", "b", "--help"}).action, Action::kUsageError);
    EXPECT_EQ(Parse({"--help", "--bogus"}).action, Action::kHelp);
}

struct Refused {
    std::vector<std::string_view> arguments;
    std::string error;
};

class UsageErrors : public ::testing::TestWithParam<Refused> {};

TEST_P(UsageErrors, SayWhatIsWrong) {
    const ParsedArguments parsed = Parse(GetParam().arguments);
    EXPECT_EQ(parsed.action, Action::kUsageError);
    EXPECT_EQ(parsed.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Options, UsageErrors,
    ::testing::Values(
        Refused{{"--bogus"}, "unknown option '--bogus'"}, Refused{{"-x"}, "unknown option '-x'"},
        Refused{{"--seed"}, "option '--seed' needs a value"},
        Refused{{"--seed", "-1"},
                "invalid seed '-1': expected a decimal number from 0 to 4294967295"},
        Refused{{"--seed", "4294967296"},
                "invalid seed '4294967296': expected a decimal number from 0 to 4294967295"},
        Refused{{"--seed="}, "invalid seed '': expected a decimal number from 0 to 4294967295"},
        Refused{{"--seed", "12a"},
                "invalid seed '12a': expected a decimal number from 0 to 4294967295"},
        Refused{{"--seed", "0x10"},
                "invalid seed '0x10': expected a decimal number from 0 to 4294967295"},
        Refused{{"--seed", "1", "--seed", "1"}, "option '--seed' given more than once"},
        Refused{{"a", "b"}, "more than one FILE given ('a' and 'b')"},
        Refused{{"--format", "TEXT"}, "invalid format 'TEXT': expected text, csv or json"},
        Refused{{"--format=csv", "--format", "json"}, "option '--format' given more than once"},
        Refused{{"-o", "a", "-o", "b"}, "option '-o' given more than once"},
        Refused{{"-o="}, "unknown option '-o='"}, Refused{{"-oFILE"}, "unknown option '-oFILE'"},
        Refused{{"--avoid="}, "option '--avoid' needs a file name"},
        Refused{{"--output"}, "option '--output' needs a value"},
        Refused{{"-", "-"}, "more than one FILE given ('-' and '-')"}));

struct SeedCase {
    std::string_view text;
    std::optional<std::uint32_t> value;
};

class Seeds : public ::testing::TestWithParam<SeedCase> {};

TEST_P(Seeds, AreDecimal32BitNumbers) { EXPECT_EQ(ParseSeed(GetParam().text), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(
    Options, Seeds,
    ::testing::Values(SeedCase{"0", 0U}, SeedCase{"1", 1U}, SeedCase{"007", 7U},
                      SeedCase{"4294967295", 4294967295U}, SeedCase{"4294967296", std::nullopt},
                      SeedCase{"99999999999999999999999", std::nullopt}, SeedCase{"", std::nullopt},
                      SeedCase{"+1", std::nullopt}, SeedCase{" 1", std::nullopt},
                      SeedCase{"1 ", std::nullopt}, SeedCase{"-0", std::nullopt},
                      SeedCase{"1e3", std::nullopt}));

}  // namespace
}  // namespace vandrel::cli
