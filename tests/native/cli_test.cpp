// The contract of vandrel-cli, checked on the built binary as a child process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli_run.h"
#include "draw.h"
#include "intake.h"
#include "option_table.h"
#include "utf8.h"
#include "written_draw.h"

namespace {

// Compared with the whole of standard error, so a refused list must give this line and nothing
// else, not even the seed line.
const std::string kTooFew =
    "vandrel-cli: It looks like you forgot to enter at least two names! Please try again.\n";
// The heading ends in a blank line; the duplicated names follow it, one to a line.
const std::string kWhoops =
    "vandrel-cli: Whoops! It seems like you have accidentally added some duplicate players:\n\n";

using Outcome = vandrel::testing::CliOutcome;
using vandrel::testing::CliSetup;
using vandrel::testing::MakeDirectory;
using vandrel::testing::NewDirectory;
using vandrel::testing::ReadFile;
using vandrel::testing::RunCli;
using vandrel::testing::TempPath;
using vandrel::testing::WriteFile;

// The in-process engine's pairing text for the same lines and seed, as a reference.
std::string EnginePairingText(const std::vector<std::string>& lines, std::uint32_t seed) {
    // The engine is reached through namespace functions without an object, so lines and lists from
    // an earlier call would still be there. Both parts are cleared before the new lines go in.
    vandrel::intake::Clear();
    vandrel::draw::Clear();
    for (const std::string& line : lines) {
        // Lines go in without their line breaks. A text that ends in a line break therefore needs
        // an empty last entry in lines, as the callers below add.
        vandrel::intake::TakeLine(line);
    }
    vandrel::draw::DrawAndPair([seed] { return seed; });
    // The breaks are CR LF, so the result can be compared directly with a run under --crlf; a run
    // without that option needs WithLf first.
    return vandrel::testing::WrittenDraw("\r\n");
}

// Anna, Cleo and Eve can host, while the asterisk marks Bob and Dan as non-hosts. Seed 0 stirs the
// hosts to Cleo, Anna, Eve and leaves Bob, Dan as they are; the first host meets the last
// non-host, and Eve is left over. The input has no final line break, so this also shows that an
// unfinished last line counts.
TEST(Cli, WorkedDrawSeed0FromStandardInput) {
    const Outcome o = RunCli({"--seed", "0"}, "Anna\nBob*\nCleo\nDan*\nEve");
    EXPECT_EQ(o.exit, 0);
    EXPECT_EQ(o.out, "Cleo vs. Dan\nAnna vs. Bob\nEve gets a free round.\n");
    // The seed goes to standard error, which keeps standard output free for the pairings alone.
    EXPECT_EQ(o.err, "seed: 0\n");
}

// Players typed at a terminal get a hint how to end the list; players from a file or a pipe
// (every other case here) get none.
TEST(Cli, TypedPlayersGetTheHintToEndWithCtrlD) {
    CliSetup typed;
    typed.stdinTerminal = true;
    const Outcome o = RunCli({"--seed", "0"}, "Anna\nBob*\nCleo\nDan*\nEve\n", typed);
    EXPECT_EQ(o.exit, 0);
    EXPECT_EQ(o.out, "Cleo vs. Dan\nAnna vs. Bob\nEve gets a free round.\n");
    // The hint comes before the seed line, as the seed is reported only once the players have been
    // read.
    EXPECT_EQ(o.err, "vandrel-cli: reading players from the keyboard; end with Ctrl+D\nseed: 0\n");

    // The roster from a file: the terminal is not read, and no hint is given.
    const std::string file = WriteFile("typed.txt", "Anna\nBob*\n");
    // The setup still has a terminal as standard input, so the missing hint is due to the FILE
    // argument alone.
    EXPECT_EQ(RunCli({"--seed", "0", file}, "", typed).err, "seed: 0\n");
}

TEST(Cli, WorkedDrawSeed1WithCrLfFromAFile) {
    const std::string file = WriteFile("players.txt", "Hal\nBob*\nDan*\nFinn*\n");
    // Options are accepted on both sides of FILE, and the seed may be joined to its option with an
    // equals sign.
    const Outcome o = RunCli({"--crlf", file, "--seed=1"});
    EXPECT_EQ(o.exit, 0);
    // Hal is the only host and takes the last non-host, Bob. Finn and Dan remain, and since
    // neither can host, their line carries the remark.
    EXPECT_EQ(o.out, "Hal vs. Bob\r\nFinn vs. Dan (need a host)\r\n");
    // --crlf changes standard output only; the seed line still ends in a bare LF.
    EXPECT_EQ(o.err, "seed: 1\n");
}

TEST(Cli, DashReadsStandardInput) {
    // The same players as in the worked draw, but with a final line break, which must not add a
    // sixth player.
    const Outcome o = RunCli({"--seed", "0", "-"}, "Anna\nBob*\nCleo\nDan*\nEve\n");
    EXPECT_EQ(o.exit, 0);
    EXPECT_EQ(o.out, "Cleo vs. Dan\nAnna vs. Bob\nEve gets a free round.\n");
}

TEST(Cli, ByteOrderMarkAndCrLfLineBreaksAreNotPartOfNames) {
    // The run without a byte-order mark or CR is the baseline. A stray byte left in a name would
    // show up in the output compared with it.
    const std::string plain = RunCli({"--seed", "0"}, "Anna\nBob*\nCleo\nDan*\nEve").out;
    // The inputs cover a mark with CR LF, mixed breaks with a lone CR at the very end, and a mark
    // with a final CR LF. The literals are split after the mark because a hex escape takes in
    // every hex digit that follows, and the A of Anna is one.
    for (const std::string input : {"\xEF\xBB\xBF"
                                    "Anna\r\nBob*\r\nCleo\r\nDan*\r\nEve",
                                    "Anna\r\nBob*\nCleo\r\nDan*\r\nEve\r",
                                    "\xEF\xBB\xBF"
                                    "Anna\nBob*\nCleo\nDan*\nEve\r\n"}) {
        const Outcome o = RunCli({"--seed", "0"}, input);
        EXPECT_EQ(o.exit, 0);
        EXPECT_EQ(o.out, plain);
    }
}

TEST(Cli, CrLfOutputIsThePairingTextByteForByte) {
    std::vector<std::string> lines;
    std::string input;
    // The count is odd, so the text includes a free round. Every third player from 0 on is a
    // non-host, 334 of the 1001, which leaves 667 hosts: 334 mixed matches, 166 between hosts and
    // one player over.
    for (int i = 0; i < 1001; ++i) {
        lines.push_back("Sp\xC3\xA4ler " + std::to_string(i) + (i % 3 == 0 ? "*" : ""));
        input += lines.back() + "\n";
    }
    lines.emplace_back("");  // the text ends with a line break: an empty last line
    const Outcome o = RunCli({"--seed", "987654", "--crlf"}, input);
    EXPECT_EQ(o.exit, 0);
    // Names, order and line breaks are compared in one go, against the engine run in this process
    // with the same seed.
    EXPECT_EQ(o.out, EnginePairingText(lines, 987654));
    EXPECT_EQ(o.err, "seed: 987654\n");
}

// Drops a CR only where an LF follows directly, since a CR elsewhere may belong to a name. For
// example, "x\r\r\n" becomes "x\r\n": the first CR is followed by another CR and stays.
std::string WithLf(const std::string& crLf) {
    std::string lf;
    for (std::size_t i = 0; i < crLf.size(); ++i) {
        // The bound is tested before the next byte is read, so a CR at the very end of the text is
        // kept.
        if (!(crLf[i] == '\r' && i + 1 < crLf.size() && crLf[i + 1] == '\n')) {
            lf += crLf[i];
        }
    }
    return lf;
}

TEST(Cli, NamesPassThroughByteForByte) {
    // These are the lines as the engine should receive them. The third keeps a CR because the
    // input has two before the LF and only one belongs to the line break; blanks and the tab stay
    // as well.
    const std::vector<std::string> lines{"J\xC3\xBCrgen*", "\xE5\xBC\xA0\xE4\xBC\x9F", " \t x\r",
                                         "\xF0\x9F\x98\x80**", ""};
    const Outcome o =
        RunCli({"--seed", "3"},
               "J\xC3\xBCrgen*\n\xE5\xBC\xA0\xE4\xBC\x9F\n \t x\r\r\n\xF0\x9F\x98\x80**\n");
    EXPECT_EQ(o.exit, 0);
    EXPECT_EQ(o.out, WithLf(EnginePairingText(lines, 3)));
    // Only one asterisk is the marker. A name typed with two keeps the first, which must be
    // visible in the output.
    EXPECT_NE(o.out.find("\xF0\x9F\x98\x80*"), std::string::npos);
}

TEST(Cli, EmptyAndLoneMarkerLinesAreIgnored) {
    // The players are those of the worked draw in the same order, so the same pairings prove that
    // the skipped lines neither count as players nor shift the shuffle. A lone asterisk is a
    // marker with no name before it.
    const Outcome o = RunCli({"--seed", "0"}, "\n*\nAnna\n\nBob*\n*\nCleo\nDan*\n\nEve\n*");
    EXPECT_EQ(o.exit, 0);
    EXPECT_EQ(o.out, "Cleo vs. Dan\nAnna vs. Bob\nEve gets a free round.\n");
}

TEST(Cli, FewerThanTwoLinesAreRefused) {
    // A lone CR or a byte-order mark adds no name, so the inputs hold one name at most.
    for (const std::string input : {"", "Anna", "Anna\r", "\xEF\xBB\xBF",
                                    "\xEF\xBB\xBF"
                                    "Anna"}) {
        const Outcome o = RunCli({"--seed", "1"}, input);
        // Exit code 1 stands for a player list that is refused; bad arguments and failed reading
        // or writing give 2.
        EXPECT_EQ(o.exit, 1) << input;
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, kTooFew);
    }
}

TEST(Cli, DuplicatesGiveTheReportWithLfLineBreaks) {
    // Names are compared without their marker and with regard to case: Anna and Anna* clash, while
    // anna is another player. Bob** is the name Bob* and clashes with nobody. Bob comes three
    // times but is reported once.
    const Outcome o = RunCli({"--seed", "1"}, "Anna\nBob\nanna\nAnna*\nBob**\nBob*\nCleo\nBob\n");
    EXPECT_EQ(o.exit, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, kWhoops + "Anna\nBob\n");
}

TEST(Cli, DuplicateReportKeepsUtf8Names) {
    // Two asterisks give the name "*", which is a duplicate like any other. No seed is given here,
    // and the full comparison below shows that a refused list reports none.
    const Outcome o = RunCli({}, "M\xC3\xBCller\r\nM\xC3\xBCller*\r\n**\r\n**\r\n");
    EXPECT_EQ(o.exit, 1);
    EXPECT_EQ(o.err, kWhoops + "M\xC3\xBCller\n*\n");
}

// One wrong command line. The message leaves out the program name in front and the --help line
// after it, which the test adds for each case.
struct Usage {
    std::vector<std::string> arguments;
    std::string message;
};

class UsageErrors : public ::testing::TestWithParam<Usage> {};

TEST_P(UsageErrors, ExitWith2) {
    // The input is a valid list of two players, so only the arguments can cause the failure.
    const Outcome o = RunCli(GetParam().arguments, "Anna\nBob\n");
    EXPECT_EQ(o.exit, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "vandrel-cli: " + GetParam().message +
                         "\nTry 'vandrel-cli --help' for more information.\n");
}

// The values around the seed's range matter most: 4294967296 is one more than 32 bits can hold.
// The -1 after --seed must be taken as its value and refused as a seed, not reported as an unknown
// option.
INSTANTIATE_TEST_SUITE_P(
    Cli, UsageErrors,
    ::testing::Values(
        Usage{{"--bogus"}, "unknown option '--bogus'"},
        Usage{{"--seed"}, "option '--seed' needs a value"},
        Usage{{"--seed", "-1"},
              "invalid seed '-1': expected a decimal number from 0 to 4294967295"},
        Usage{{"--seed", "4294967296"},
              "invalid seed '4294967296': expected a decimal number from 0 to 4294967295"},
        Usage{{"--seed", "x"}, "invalid seed 'x': expected a decimal number from 0 to 4294967295"},
        Usage{{"a.txt", "b.txt"}, "more than one FILE given ('a.txt' and 'b.txt')"}));

// The upper end of the range is still accepted; the next number up is refused in the usage cases
// above.
TEST(Cli, LargestSeed) {
    const Outcome o = RunCli({"--seed", "4294967295"}, "a\nb\n");
    EXPECT_EQ(o.exit, 0);
    EXPECT_EQ(o.err, "seed: 4294967295\n");
}

// Whatever goes to a standard output where every write fails, the failure is said.
TEST(Cli, UnwritableOutput) {
    CliSetup full;
    full.stdoutFull = true;
    const std::string failure =
        "vandrel-cli: cannot write to standard output: No space left on device\n";
    const Outcome o = RunCli({"--seed", "2"}, "a\nb\n", full);
    EXPECT_EQ(o.exit, 2);
    // The seed line comes first and is still printed, since standard error is not affected by the
    // full output.
    EXPECT_EQ(o.err, "seed: 2\n" + failure);
    // Neither option makes a draw, so the failure message stands alone without a seed line.
    for (const std::string option : {"--help", "--version"}) {
        const Outcome shown = RunCli({option}, "", full);
        EXPECT_EQ(shown.exit, 2) << option;
        EXPECT_EQ(shown.err, failure) << option;
    }
}

TEST(Cli, HelpAndVersion) {
    const Outcome help = RunCli({"--help"});
    EXPECT_EQ(help.exit, 0);
    // A backward search that starts at position 0 can only match there, so this checks the
    // beginning of the text and leaves the rest open.
    EXPECT_EQ(help.out.rfind("Usage: vandrel-cli [--seed N] [--format text|csv|json] [--crlf]", 0),
              0U);
    EXPECT_EQ(help.err, "");
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        // The size counts bytes, so a character of several bytes would use up more of the 80 than
        // its width on screen.
        EXPECT_LE(line.size(), 80U) << "wider than a terminal: " << line;
    }
    const Outcome version = RunCli({"--version"});
    EXPECT_EQ(version.exit, 0);
    // The version is joined to the text as an adjacent literal, so the macro must expand to a
    // string literal.
    EXPECT_EQ(version.out, "vandrel-cli " VANDREL_PROJECT_VERSION "\n");
}

// An option given the default that --help and the man page name changes nothing, in each
// form of the synopsis it belongs to.
TEST(Cli, AnOptionGivenItsDefaultChangesNothing) {
    const std::string players = WriteFile("defaults.txt", "Anna\nBob*\nCleo\nDan\nEve\nFinn*\n");
    // A finished round of the same six players, with a result in each row, so that one file serves
    // both the draw and the standings.
    const std::string round = WriteFile("defaults.csv",
                                        "host,guest,needs_host,result\r\nAnna,Bob,false,host\r\n"
                                        "Cleo,Finn,false,draw\r\nDan,Eve,false,guest\r\n");
    const std::vector<std::string> draw = {"--seed", "7", "--avoid", round, players};
    const std::vector<std::string> standings = {"--standings", "--avoid", round, players};
    // The cases come from the program's own option table, so an option added there with a default
    // is covered without a change here.
    for (const vandrel::cli::OptionSpec& option : vandrel::cli::OptionTable()) {
        if (option.defaultValue.empty()) {
            continue;
        }
        // Each form is tried with its own base command line. The first member of the pair says
        // whether the option belongs to that form at all.
        for (const auto& [form, arguments] :
             {std::pair{option.draw, draw}, std::pair{option.standings, standings}}) {
            if (form == vandrel::cli::InForm::kAbsent) {
                continue;
            }
            std::vector<std::string> given = arguments;
            // The option and its value go in front as two separate arguments, ahead of the base
            // arguments and FILE.
            given.insert(given.begin(),
                         {std::string(option.name), std::string(option.defaultValue)});
            const Outcome without = RunCli(arguments);
            const Outcome with = RunCli(given);
            // The plain run must succeed. Otherwise two runs that fail in the same way would agree
            // and hide a broken base command line.
            EXPECT_EQ(without.exit, 0) << without.err;
            EXPECT_EQ(with.exit, without.exit) << option.name;
            EXPECT_EQ(with.out, without.out) << option.name;
            EXPECT_EQ(with.err, without.err) << option.name;
        }
    }
}

TEST(Cli, WithoutSeedTheClockSeedIsReportedAndRepeatable) {
    std::string input;
    // With 50 players, two different seeds are very unlikely to give the same text, so equal
    // output means that the reported seed was really the one used.
    for (int i = 0; i < 50; ++i) {
        input += "player " + std::to_string(i) + (i % 4 == 0 ? "*\n" : "\n");
    }
    const Outcome first = RunCli({}, input);
    ASSERT_EQ(first.exit, 0);
    // The prefix and the final line break are asserted before the text is cut. They guarantee at
    // least seven characters, without which the subtraction below would wrap around.
    ASSERT_EQ(first.err.rfind("seed: ", 0), 0U);
    ASSERT_EQ(first.err.back(), '\n');
    // Six characters of prefix and one line break are cut off: "seed: 42\n" has nine characters,
    // so two are taken from position 6, which gives "42".
    const std::string seed = first.err.substr(6, first.err.size() - 7);
    ASSERT_FALSE(seed.empty());
    EXPECT_EQ(seed.find_first_not_of("0123456789"), std::string::npos);
    const Outcome again = RunCli({"--seed", seed}, input);
    EXPECT_EQ(again.out, first.out);
}

// Lines of hundreds of kilobytes must reach intake in their place among the short ones,
// whether they fit in one read of the input or span several.
TEST(Cli, LongLinesKeepTheirPlaceAmongShortOnes) {
    const std::string within(100'000, 'w');  // fits in one read of the input
    const std::string across(700'000, 'x');  // spans several reads
    // Each of the four names comes twice, one of them with a marker the second time. The expected
    // report lists them as a, the w line, b, the x line, so a long line moved out of its place
    // would change the order.
    const Outcome dup = RunCli({"--seed", "1"}, "a\n" + within + "\nb\na\n" + within + "*\n" +
                                                    across + "\nb\n" + across + "\n");
    EXPECT_EQ(dup.exit, 1);
    EXPECT_EQ(dup.out, "");
    // Messages show a long name's first 60 characters.
    const std::string shortened = "\xE2\x80\xA6\n";
    // The appended text is a three-byte ellipsis and a line break. The short names a and b are
    // printed in full, without the ellipsis.
    EXPECT_EQ(dup.err, kWhoops + "a\n" + within.substr(0, 60) + shortened + "b\n" +
                           across.substr(0, 60) + shortened);

    const std::vector<std::string> lines{"a", within, "b*", across + "*", "c", "d*", ""};
    std::string input;
    // The loop stops before the empty last entry, which only stands for what follows the final
    // line break. Writing it out too would add another empty line.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        input += lines[i] + "\n";
    }
    const Outcome ok = RunCli({"--seed", "8", "--crlf"}, input);
    EXPECT_EQ(ok.exit, 0);
    EXPECT_EQ(ok.out, EnginePairingText(lines, 8));
}

// Every class of bad input, each with its message and exit code, and nothing on standard
// output: malformed UTF-8 in each form, NUL bytes, lines of tens of megabytes, millions
// of lines, paths that cannot be read, standard input that cannot be read.
enum class Via {
    kStandardInput,      // the bytes, on standard input
    kFile,               // the bytes, in a file given as FILE
    kPath,               // the text is a path, given as FILE
    kStandardInputPath,  // the text is a path, opened as standard input
    kClosedStandardInput,
};

// Expected text, given as it is or made when the case runs. Tens of megabytes built in the
// table would be built at start-up by every test process, each of which runs one case.
class Expected {
public:
    // The constructors are not explicit, so a table row can give a bare literal. Without this one,
    // a literal would need two user-defined conversions, to a string and then to Expected, and the
    // language allows only one.
    Expected(const char* text) : text_(text) {}
    Expected(std::string text) : text_(std::move(text)) {}
    // A row that passes a lambda must put a plus sign in front. That turns it into a function
    // pointer first, since the implicit way from lambda to pointer to Expected is again one
    // conversion too many.
    Expected(std::string (*make)()) : make_(make) {}
    // The function wins where there is one, and it runs again on every call, so the test calls
    // this once and keeps the result.
    std::string operator()() const { return make_ != nullptr ? make_() : text_; }

private:
    std::string text_;
    std::string (*make_)() = nullptr;
};

struct BadInput {
    // Also becomes the name of the test through NameOf, so the texts must still differ once their
    // punctuation is replaced.
    const char* what;
    Via via;
    std::string (*text)();  // made when the case runs: some are tens of megabytes
    int exit;
    Expected err;  // "<input>" stands for the input as the message names it
    // Empty by default, because a refused input must leave nothing on standard output. Only a row
    // whose draw succeeds needs to give a text.
    std::string (*out)() = [] { return std::string(); };
    // It follows out in the aggregate, so a row that sets it has to spell out the output as well.
    bool needsNonRoot = false;  // root reads any file, whatever its permissions
};

std::string Repeated(std::string_view line, std::size_t times) {
    std::string text;
    // The final size is known, so the text is allocated once and not regrown during millions of
    // appends.
    text.reserve(line.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

// The names count from 0 but lines count from 1: after 2,000,000 names the next line is number
// 2000001, as the table expects. The names all differ, so no duplicate gets in the way.
std::string Numbered(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += std::to_string(i);
        text += '\n';
    }
    return text;
}

const std::string kBad = "vandrel-cli: line ";
const std::string kNotUtf8 = " of <input> is not valid UTF-8: ";

// GoogleTest accepts only letters, digits and underscores in a parameter name, so "3,000,000 empty
// lines" becomes "3_000_000_empty_lines".
std::string NameOf(const char* what) {
    std::string name;
    for (const char* c = what; *c != '\0'; ++c) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // may have.
        name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
    }
    return name;
}

// The search goes on behind the inserted text, so a replacement that contains the token is not
// replaced again. The token must not be empty: an empty one is found everywhere and the loop would
// not end.
std::string Replaced(std::string text, std::string_view token, std::string_view by) {
    for (std::size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + by.size())) {
        text.replace(at, token.size(), by);
    }
    return text;
}

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, GetTheirMessageAndExitCodeAndNoOutput) {
    const BadInput& c = GetParam();
    if (c.needsNonRoot && ::geteuid() == 0) {
        GTEST_SKIP() << "running as root, which may read any file";
    }
    // Called exactly once and before the program runs, since for some path cases the call itself
    // creates the file or directory that the path names.
    const std::string text = c.text();
    std::vector<std::string> arguments{"--seed", "1"};
    // The name that messages use for the input. The FILE cases below change it to the path in
    // single quotes.
    std::string input = "standard input";
    CliSetup setup;
    std::string stdinText;
    switch (c.via) {
        case Via::kStandardInput:
            stdinText = text;
            break;
        case Via::kFile:
        case Via::kPath: {
            // In one case the text is the content of a new file, in the other it is already the
            // path. From here on both are handled alike.
            const std::string path = c.via == Via::kFile ? WriteFile("bad.txt", text) : text;
            arguments.push_back(path);
            input = "'" + path + "'";
            break;
        }
        case Via::kStandardInputPath:
            setup.stdinPath = text;
            break;
        case Via::kClosedStandardInput:
            setup.stdinClosed = true;
            break;
    }
    const Outcome o = RunCli(arguments, stdinText, setup);
    // Only a file written here is removed, as it may hold tens of megabytes. A kPath text can name
    // something that is not the test's to delete. The path was added last, so it is the last
    // argument.
    if (c.via == Via::kFile) {
        ::unlink(arguments.back().c_str());
    }
    const std::string out = c.out();
    const std::string err = Replaced(c.err(), "<input>", input);
    EXPECT_EQ(o.exit, c.exit);
    // The texts are compared inside EXPECT_TRUE because EXPECT_EQ would print both in full,
    // possibly tens of megabytes. A failure shows the sizes and the first bytes instead.
    EXPECT_TRUE(o.out == out) << "standard output, " << o.out.size() << " bytes, expected "
                              << out.size() << ": " << o.out.substr(0, 200);
    EXPECT_TRUE(o.err == err) << "standard error, " << o.err.size()
                              << " bytes: " << o.err.substr(0, 300)
                              << "\nexpected: " << err.substr(0, 300);
}

// Lines and bytes are counted from 1, bytes within their line and without the byte-order mark. A
// broken sequence is reported where it starts: "Bo" and a cut-off sequence give byte 3. A bad line
// comes before the other refusals: the first NUL case also holds Anna twice, yet only the NUL is
// reported. Texts with a NUL give their length, as a string made from a bare literal would end
// there.
INSTANTIATE_TEST_SUITE_P(
    Cli, BadInputs,
    ::testing::Values(
        // Malformed UTF-8.
        BadInput{"overlong in two bytes", Via::kStandardInput,
                 [] { return std::string("Anna\nBob\nCl\xC0\xAFo\n"); }, 1,
                 kBad + "3" + kNotUtf8 + "an overlong encoding at byte 3\n"},
        BadInput{"overlong in three bytes", Via::kStandardInput,
                 [] { return std::string("\xE0\x80\xAF\nb\n"); }, 1,
                 kBad + "1" + kNotUtf8 + "an overlong encoding at byte 1\n"},
        BadInput{"overlong in four bytes", Via::kStandardInput,
                 [] { return std::string("a\nb\n\xF0\x8F\xBF\xBF\n"); }, 1,
                 kBad + "3" + kNotUtf8 + "an overlong encoding at byte 1\n"},
        BadInput{
            "high surrogate", Via::kStandardInput,
            [] { return std::string("\xED\xA0\x80\nBob\n"); }, 1,
            kBad + "1" + kNotUtf8 + "an encoded UTF-16 surrogate (U+D800 to U+DFFF) at byte 1\n"},
        BadInput{
            "low surrogate", Via::kStandardInput, [] { return std::string("a\nx\xED\xBF\xBF\n"); },
            1,
            kBad + "2" + kNotUtf8 + "an encoded UTF-16 surrogate (U+D800 to U+DFFF) at byte 2\n"},
        BadInput{"truncated at the end of the text", Via::kStandardInput,
                 [] { return std::string("Anna\nBo\xE2\x82"); }, 1,
                 kBad + "2" + kNotUtf8 + "a truncated multi-byte sequence at byte 3\n"},
        BadInput{"truncated by the line break", Via::kStandardInput,
                 [] { return std::string("\xF0\x9F\x98\nb\n"); }, 1,
                 kBad + "1" + kNotUtf8 + "a truncated multi-byte sequence at byte 1\n"},
        BadInput{"truncated by CR LF", Via::kStandardInput,
                 [] { return std::string("a\r\nb\xE2\r\n"); }, 1,
                 kBad + "2" + kNotUtf8 + "a truncated multi-byte sequence at byte 2\n"},
        BadInput{"truncated by another lead byte", Via::kStandardInput,
                 [] { return std::string("ab\xC3\xC3\xA4\nb"); }, 1,
                 kBad + "1" + kNotUtf8 + "a truncated multi-byte sequence at byte 3\n"},
        BadInput{"stray continuation starting a line", Via::kStandardInput,
                 [] {
                     // The literal is split because the B of Bob is a hex digit and would
                     // otherwise become part of the escape.
                     return std::string(
                         "Anna\n\x80"
                         "Bob");
                 },
                 1, kBad + "2" + kNotUtf8 + "a continuation byte without a lead byte at byte 1\n"},
        BadInput{"stray continuation after a whole sequence", Via::kStandardInput,
                 [] { return std::string("a\n\xC3\xA4\xA4\n"); }, 1,
                 kBad + "2" + kNotUtf8 + "a continuation byte without a lead byte at byte 3\n"},
        BadInput{"byte FF after the byte-order mark", Via::kStandardInput,
                 [] { return std::string("\xEF\xBB\xBF\xFF"); }, 1,
                 kBad + "1" + kNotUtf8 + "a byte that never occurs in UTF-8 at byte 1\n"},
        BadInput{"five-byte form", Via::kStandardInput,
                 [] { return std::string("a\nb\n\xF8\x88\x80\x80\x80"); }, 1,
                 kBad + "3" + kNotUtf8 + "a byte that never occurs in UTF-8 at byte 1\n"},
        BadInput{"above U+10FFFF, in a file", Via::kFile,
                 [] { return std::string("a\n\xF4\x90\x80\x80\n"); }, 1,
                 kBad + "2" + kNotUtf8 + "a code point above U+10FFFF at byte 1\n"},
        BadInput{"lead byte F5", Via::kStandardInput,
                 [] { return std::string("\xF5\x80\x80\x80\nb\n"); }, 1,
                 kBad + "1" + kNotUtf8 + "a code point above U+10FFFF at byte 1\n"},
        // NUL bytes.
        BadInput{"NUL inside a name", Via::kStandardInput,
                 [] { return std::string("Anna\nAnna\nB\0b\n", 14); }, 1,
                 kBad + "3 of <input> holds a NUL byte at byte 2\n"},
        BadInput{"NUL alone on a line, in a file", Via::kFile,
                 [] { return std::string("a\n\0\nb\n", 6); }, 1,
                 kBad + "2 of <input> holds a NUL byte at byte 1\n"},
        BadInput{"NUL after the byte-order mark", Via::kStandardInput,
                 [] { return std::string("\xEF\xBB\xBF\0a\nb", 7); }, 1,
                 kBad + "1 of <input> holds a NUL byte at byte 1\n"},
        // Lines of tens of megabytes.
        BadInput{"line of 30 MB", Via::kStandardInput,
                 [] { return std::string(30'000'000, 'n') + "\nx*\n"; }, 0, "seed: 1\n",
                 [] { return std::string(30'000'000, 'n') + " vs. x\n"; }},
        BadInput{"line of 20 MB typed twice", Via::kStandardInput,
                 [] {
                     // The second copy carries a marker, so the two lines differ in their last
                     // byte and still hold the same name. The message shortens it to 60
                     // characters.
                     const std::string name(20'000'000, 'n');
                     return name + "\n" + name + "*\nx\n";
                 },
                 1, +[] { return kWhoops + std::string(60, 'n') + "\xE2\x80\xA6\n"; }},
        BadInput{"line of 30 MB ending in a truncated sequence", Via::kFile,
                 [] { return "a\n" + std::string(30'000'000, 'n') + "\xE2\x82\n"; }, 1,
                 kBad + "2" + kNotUtf8 + "a truncated multi-byte sequence at byte 30000001\n"},
        // Millions of lines.
        BadInput{"3,000,000 empty lines", Via::kStandardInput,
                 [] { return std::string(3'000'000, '\n'); }, 1, kTooFew},
        BadInput{"3,000,000 lone markers", Via::kFile, [] { return Repeated("*\n", 3'000'000); }, 1,
                 kTooFew},
        BadInput{"one name 3,000,000 times", Via::kStandardInput,
                 [] { return Repeated("Anna\n", 3'000'000); }, 1, kWhoops + "Anna\n"},
        BadInput{"2,000,000 names, then a bad line", Via::kFile,
                 [] { return Numbered(2'000'000) + "\xFF\n"; }, 1,
                 kBad + "2000001" + kNotUtf8 + "a byte that never occurs in UTF-8 at byte 1\n"},
        // Paths and standard input that cannot be read.
        BadInput{"missing FILE", Via::kPath, [] { return TempPath("missing.txt"); }, 2,
                 "vandrel-cli: cannot read <input>: No such file or directory\n"},
        BadInput{"directory as FILE", Via::kPath, [] { return NewDirectory(); }, 2,
                 "vandrel-cli: cannot read <input>: Is a directory\n"},
        BadInput{"FILE below a file", Via::kPath,
                 [] { return WriteFile("plain.txt", "a\nb\n") + "/players.txt"; }, 2,
                 "vandrel-cli: cannot read <input>: Not a directory\n"},
        BadInput{"FILE that fails when read", Via::kPath,
                 [] { return std::string("/proc/self/mem"); }, 2,
                 "vandrel-cli: cannot read <input>: Input/output error\n"},
        BadInput{"FILE without read permission", Via::kPath,
                 [] {
                     // The file is written first and loses its permissions afterwards, since it
                     // could not be opened for writing the other way round.
                     const std::string path = WriteFile("secret.txt", "a\nb\n");
                     ::chmod(path.c_str(), 0);
                     return path;
                 },
                 2, "vandrel-cli: cannot read <input>: Permission denied\n",
                 [] { return std::string(); }, true},
        BadInput{"directory as standard input", Via::kStandardInputPath,
                 [] { return NewDirectory(); }, 2,
                 "vandrel-cli: cannot read standard input: Is a directory\n"},
        BadInput{"standard input closed", Via::kClosedStandardInput, [] { return std::string(); },
                 2, "vandrel-cli: cannot read standard input: Bad file descriptor\n"}),
    [](const auto& info) { return NameOf(info.param.what); });

}  // namespace
