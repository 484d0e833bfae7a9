/*
 * Checks how the command line becomes a ParsedArguments, and that the help, the README and the man
 * page agree with the option table. The parser tests pass word lists through Parse and look at the
 * action first, since the options are worth reading only when it is kRun, and the error text when
 * it is kUsageError. The table tests walk OptionTable() row by row, so a new option is covered as
 * soon as it has a row. The last tests read files from the source tree, so they need it at the
 * path compiled in as VANDREL_SOURCE_DIR.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "man_page.h"
#include "option_table.h"
#include "usage.h"

namespace vandrel::cli {
namespace {

using Action = ParsedArguments::Action;

// Takes a vector so that a test can write the arguments as a braced list. The words are views:
// whatever they point to must live through the call.
ParsedArguments Parse(std::vector<std::string_view> arguments) { return ParseArguments(arguments); }

TEST(Options, Defaults) {
    const ParsedArguments parsed = Parse({});
    EXPECT_EQ(parsed.action, Action::kRun);
    // 0 is a legal seed, so a seed not given has to be an empty optional and not a zero.
    EXPECT_FALSE(parsed.options.seed.has_value());
    EXPECT_FALSE(parsed.options.crlf);
    EXPECT_FALSE(parsed.options.file.has_value());
}

TEST(Options, AllTogetherInAnyOrder) {
    // The same settings in three orders, with the seed both as a word of its own and joined by
    // '=', and with the file name once behind "--".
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
    // --avoid adds up over its uses, in command line order and across both spellings; --seed,
    // --format and -o are refused when repeated.
    EXPECT_EQ(parsed.options.avoid, (std::vector<std::string>{"r1.txt", "r2.csv"}));
    EXPECT_EQ(parsed.options.file, "in");
    EXPECT_EQ(Parse({"--format=csv", "--output=-"}).options.format, Format::kCsv);
    EXPECT_EQ(Parse({"--output", "-"}).options.output, "-");
    EXPECT_FALSE(Parse({}).options.format.has_value());
    // An option that needs a value takes the next word whatever it looks like, so "--crlf" is the
    // output's name here and not the flag.
    EXPECT_EQ(Parse({"-o", "--crlf"}).options.output, "--crlf");
}

TEST(Options, DashAndDoubleDash) {
    EXPECT_EQ(Parse({"-"}).options.file, "-");
    EXPECT_EQ(Parse({"--", "--crlf"}).options.file, "--crlf");
    EXPECT_EQ(Parse({"--", "-"}).options.file, "-");
    // An optional equals a plain string only when it holds a value, so this also shows that an
    // empty word counts as a FILE given.
    EXPECT_EQ(Parse({""}).options.file, "");
}

TEST(Options, HelpAndVersion) {
    EXPECT_EQ(Parse({"--help"}).action, Action::kHelp);
    EXPECT_EQ(Parse({"--version"}).action, Action::kVersion);
    EXPECT_EQ(Parse({"-h"}).action, Action::kHelp);
    EXPECT_EQ(Parse({"-V"}).action, Action::kVersion);
    // The words are judged from left to right: the second FILE is refused before --help is
    // reached, while in the next line --help settles the action before --bogus is.
    EXPECT_EQ(Parse({"a", "b", "--help"}).action, Action::kUsageError);
    EXPECT_EQ(Parse({"--help", "--bogus"}).action, Action::kHelp);
}

// A command line and the full message it must give. The parameters are stored before the tests
// run, so the views must point to string literals or other lasting text.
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

// The near misses matter most. "--seed" alone lacks a value, but "--seed=" has an empty one, which
// is an invalid seed. "-1" after --seed is read as its value, not as an option. A repeat is
// refused even with the same value. A short option takes its value only as the next word, so "-o="
// and "-oFILE" are unknown options. Messages quote the option as it was typed.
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

// A seed as typed and the number it stands for; std::nullopt means that it is refused.
struct SeedCase {
    std::string_view text;
    std::optional<std::uint32_t> value;
};

class Seeds : public ::testing::TestWithParam<SeedCase> {};

TEST_P(Seeds, AreDecimal32BitNumbers) { EXPECT_EQ(ParseSeed(GetParam().text), GetParam().value); }

// Leading zeros do not make a number octal: "007" is 7. The largest seed is 2^32 - 1 = 4294967295;
// one more must be refused, not wrapped to 0. Signs, blanks and exponents are refused, even in
// "-0".
INSTANTIATE_TEST_SUITE_P(
    Options, Seeds,
    ::testing::Values(SeedCase{"0", 0U}, SeedCase{"1", 1U}, SeedCase{"007", 7U},
                      SeedCase{"4294967295", 4294967295U}, SeedCase{"4294967296", std::nullopt},
                      SeedCase{"99999999999999999999999", std::nullopt}, SeedCase{"", std::nullopt},
                      SeedCase{"+1", std::nullopt}, SeedCase{" 1", std::nullopt},
                      SeedCase{"1 ", std::nullopt}, SeedCase{"-0", std::nullopt},
                      SeedCase{"1e3", std::nullopt}));

// What a new row must hold for the parser and the renderers to show it right.
TEST(OptionTable, EveryRowIsComplete) {
    std::set<std::string_view> names;
    std::set<char> shortNames;
    for (const OptionSpec& option : OptionTable()) {
        SCOPED_TRACE(option.name);
        EXPECT_TRUE(option.name.starts_with("--") && option.name.size() > 2);
        EXPECT_TRUE(names.insert(option.name).second) << "named twice";
        // 0 stands for no short name, so several rows may hold it without counting as repeats.
        if (option.shortName != 0) {
            EXPECT_TRUE(shortNames.insert(option.shortName).second) << "short name twice";
        }
        if (option.action == Action::kRun) {
            EXPECT_NE(option.set, nullptr);
        } else {
            // The man page's third form names them by their short names.
            EXPECT_NE(option.shortName, 0);
            EXPECT_TRUE(option.argument.empty());
        }
        if (!option.argument.empty() && !option.fileName) {
            EXPECT_FALSE(option.noun.empty()) << "a usage error would name nothing";
            // Between two bools, != is an exclusive or: a usage error describes the values either
            // by the list of choices or by the expected words, so a row needs exactly one of them.
            EXPECT_TRUE(option.choices.empty() != option.expected.empty());
        }
        EXPECT_TRUE(option.draw != InForm::kAbsent || option.standings != InForm::kAbsent ||
                    option.action != Action::kRun)
            << "in no form of the synopsis";
        for (const std::string_view words : {option.help, option.man, option.expected}) {
            const std::string filled = FilledIn(words, option.defaultValue);
            // A brace that is still there after FilledIn is a placeholder it did not fill, and
            // users would see it.
            EXPECT_EQ(filled.find_first_of("{}"), std::string::npos) << filled;
        }
        EXPECT_FALSE(option.help.empty());
        EXPECT_FALSE(option.man.empty());
    }
}

// Every word a choice option lists, and every default, is a value it takes.
TEST(OptionTable, ChoicesAndDefaultsAreTaken) {
    for (const OptionSpec& option : OptionTable()) {
        std::vector<std::string_view> values(option.choices.begin(), option.choices.end());
        if (!option.defaultValue.empty()) {
            values.push_back(option.defaultValue);
        }
        for (const std::string_view value : values) {
            const std::string argument = std::string(option.name) + "=" + std::string(value);
            EXPECT_EQ(Parse({argument}).action, Action::kRun) << argument;
        }
    }
    // The loop shows only that the table's default texts parse; this pins the defaults of the
    // PointScheme struct itself.
    EXPECT_EQ(tourney::FormatPointScheme(tourney::PointScheme{}), "1,0.5,0,1");
}

std::string SourceFile(const std::string& path) {
    std::ifstream in(std::string(VANDREL_SOURCE_DIR) + "/" + path, std::ios::binary);
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. An
    // unreadable file is reported here and then read as empty text.
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs of blanks and line breaks as one blank, so that a text may be wrapped anywhere.
std::string Spaced(std::string_view text) {
    std::string spaced;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank) {
            // Blanks at the start and after a blank already written are dropped. "\n a \n b\n"
            // becomes "a b " here, and the loop below takes off the last blank.
            spaced += c;
        } else if (!spaced.empty() && spaced.back() != ' ') {
            spaced += ' ';
        }
    }
    while (spaced.ends_with(' ')) {
        spaced.pop_back();
    }
    return spaced;
}

TEST(OptionTable, TheReadmesSynopsisAndExitListAreTheTables) {
    const std::string readme = SourceFile("README.md");
    const std::size_t block = readme.find("```\nvandrel-cli ");
    // Must stop the test: npos + 4 would wrap round to 3 and cut a synopsis out of unrelated text.
    ASSERT_NE(block, std::string::npos) << "no synopsis block in the README";
    // Skips the three backquotes and the line break, 4 characters, so that the text starts at the
    // command's name.
    const std::size_t start = block + 4;
    const std::string synopsis = readme.substr(start, readme.find("```", start) - start);
    std::string forms;
    for (const std::string& form : SynopsisForms()) {
        forms += form + "\n";
    }
    EXPECT_EQ(Spaced(synopsis), Spaced(forms));
    EXPECT_NE(Spaced(readme).find(Spaced(ExitStatusParagraph(true))), std::string::npos)
        << "the README's exit list should read:\n"
        << ExitStatusParagraph(true);
}

// The man page's template keeps the lines the table fills in.
TEST(OptionTable, TheManPageIsMadeFromItsTemplate) {
    const std::optional<std::string> page = ManPage(SourceFile("docs/vandrel-cli.1.in"), "9.9");
    ASSERT_TRUE(page.has_value());
    // Any '@' left over counts as an unfilled placeholder, so the template cannot use the
    // character for anything else.
    EXPECT_EQ(page->find('@'), std::string::npos);
    EXPECT_NE(page->find(".Os vandrel-cli 9.9\n"), std::string::npos);
    for (const OptionSpec& option : OptionTable()) {
        // The Fl macro prints a dash itself, so the name's first one is cut off; a long name keeps
        // its second.
        EXPECT_NE(page->find(".It Fl " + ShortestName(option).substr(1)), std::string::npos)
            << option.name;
    }
    // A template with the synopsis placeholder alone gives no page at all, rather than one that
    // lacks the options.
    EXPECT_FALSE(ManPage(".Sh SYNOPSIS\n@SYNOPSIS@\n", "9.9").has_value());
}

}  // namespace
}  // namespace vandrel::cli
