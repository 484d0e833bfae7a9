// vandrel-cli's output formats and -o, through the built binary.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli_run.h"
#include "engine_draw.h"

namespace vandrel::testing {
namespace {

const std::string kTooFew =
    "vandrel-cli: It looks like you forgot to enter at least two names! Please try again.\n";

// The worked draws, byte for byte, in every format.
struct Worked {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
};

class WorkedDraws : public ::testing::TestWithParam<Worked> {};

TEST_P(WorkedDraws, GiveExactlyThisOutput) {
    const CliOutcome o = RunCli(GetParam().arguments, GetParam().input);
    EXPECT_EQ(o.exit, 0) << o.err;
    EXPECT_EQ(o.out, GetParam().out);
}

const std::string kFive = "Anna\nBob*\nCleo\nDan*\nEve";
const std::string kNoHost = "Hal\nBob*\nDan*\nFinn*\n";

INSTANTIATE_TEST_SUITE_P(
    Formats, WorkedDraws,
    ::testing::Values(
        Worked{
            "text", {"--seed", "0"}, kFive, "Cleo vs. Dan\nAnna vs. Bob\nEve gets a free round.\n"},
        Worked{"text_by_name",
               {"--seed", "0", "--format=text"},
               kFive,
               "Cleo vs. Dan\nAnna vs. Bob\nEve gets a free round.\n"},
        Worked{"csv",
               {"--seed", "0", "--format", "csv"},
               kFive,
               "host,guest,needs_host,result\r\nCleo,Dan,false,\r\nAnna,Bob,false,\r\nEve,,false,"
               "\r\n"},
        Worked{"csv_need_a_host",
               {"--format=csv", "--seed=1"},
               kNoHost,
               "host,guest,needs_host,result\r\nHal,Bob,false,\r\nFinn,Dan,true,\r\n"},
        Worked{"json",
               {"--seed", "0", "--format", "json"},
               kFive,
               "{\n  \"seed\": 0,\n  \"roster_size\": 5,\n  \"pairs\": [\n"
               "    {\"host\": \"Cleo\", \"guest\": \"Dan\", \"needs_host\": false},\n"
               "    {\"host\": \"Anna\", \"guest\": \"Bob\", \"needs_host\": false}\n  ],\n"
               "  \"free_round\": \"Eve\"\n}\n"},
        Worked{"json_need_a_host_crlf",
               {"--seed", "1", "--format", "json", "--crlf"},
               kNoHost,
               "{\r\n  \"seed\": 1,\r\n  \"roster_size\": 4,\r\n  \"pairs\": [\r\n"
               "    {\"host\": \"Hal\", \"guest\": \"Bob\", \"needs_host\": false},\r\n"
               "    {\"host\": \"Finn\", \"guest\": \"Dan\", \"needs_host\": true}\r\n  ],\r\n"
               "  \"free_round\": null\r\n}\r\n"},
        Worked{"json_escapes",
               {"--seed", "2", "--format", "json"},
               "a\"b\nc\\d\n",
               "{\n  \"seed\": 2,\n  \"roster_size\": 2,\n  \"pairs\": [\n"
               "    {\"host\": \"a\\\"b\", \"guest\": \"c\\\\d\", \"needs_host\": false}\n"
               "  ],\n  \"free_round\": null\n}\n"},
        // Escapes side by side and at both ends of a name; an en dash shares its first
        // byte with the line and paragraph separators and stays as it is.
        Worked{"json_controls_and_separators",
               {"--seed", "2", "--format", "json"},
               "x\x01y\xE2\x80\xA8z\\\n\xE2\x80\x93\xE2\x80\xA9\"\nfree\x01\n",
               "{\n  \"seed\": 2,\n  \"roster_size\": 3,\n  \"pairs\": [\n"
               "    {\"host\": \"x\\u0001y\\u2028z\\\\\", \"guest\": \"\xE2\x80\x93\\u2029\\\"\", "
               "\"needs_host\": false}\n  ],\n  \"free_round\": \"free\\u0001\"\n}\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names that each format must escape, read back by Python's csv and json modules.
struct HardNames {
    const char* name;
    std::string roster;
};

class RealParsers : public ::testing::TestWithParam<HardNames> {};

#ifndef _WIN32
std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 0xF];
    }
    return hex;
}

std::string ParsedByPython(const std::string& format, const std::string& output) {
    const std::string path = WriteFile("parse." + format, output);
    const std::string command =
        "python3 " VANDREL_TESTS_DIR "/parse_draw.py " + format + " " + path;
    std::string parsed;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            parsed.append(buffer, got);
        }
        EXPECT_EQ(::pclose(pipe), 0) << command;
    }
    return parsed;
}

std::string Plain(const EngineDraw& drawn) {
    std::string plain;
    for (const EnginePair& pair : drawn.pairs) {
        plain += Hex(pair.host) + " " + Hex(pair.guest) + (pair.needsHost ? " true\n" : " false\n");
    }
    if (!drawn.freeRound.empty()) {
        plain += Hex(drawn.freeRound) + " - free\n";
    }
    return plain;
}
#endif

TEST_P(RealParsers, ReadTheNamesBack) {
#ifdef _WIN32
    GTEST_SKIP() << "Python's parsers run on the native side only";
#else
    const EngineDraw drawn = DrawInProcess(GetParam().roster, 5);
    const CliOutcome csv = RunCli({"--seed", "5", "--format", "csv"}, GetParam().roster);
    ASSERT_EQ(csv.exit, 0) << csv.err;
    EXPECT_EQ(ParsedByPython("csv", csv.out), Plain(drawn));
    const CliOutcome json = RunCli({"--seed", "5", "--format", "json"}, GetParam().roster);
    ASSERT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(ParsedByPython("json", json.out),
              "seed 5 size " + std::to_string(drawn.rosterSize) + "\n" + Plain(drawn));
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RealParsers,
    ::testing::Values(
        HardNames{"commas_and_quotes",
                  "Smith, Anna\n\"Ace\" Bob*\nO'Neil\n\"\n,\n\"\",\"*\nplain\n"},
        HardNames{"line_separators",
                  "cr\rinside\nls\xE2\x80\xA8here\nps\xE2\x80\xA9there*\nnel\xC2\x85name\n"
                  "vt\x0B"
                  "ff\x0C*\ntab\there\n"},
        HardNames{"controls_and_backslashes", "back\\slash\n\\\"*\n\x01\x1F\x7F\n{\"json\": 1}*\n"},
        HardNames{"non_latin_scripts",
                  "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0\n\xE5\xBC\xA0\xE4\xBC\x9F*\n"
                  "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF\n\xF0\x9F\x98\x80*\n"
                  "\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\x9C\n\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xB7*\n"
                  "J\xC3\xBCrgen\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Refused rosters, in each format, with and without -o: exit 1, the reason on standard
// error, nothing on standard output, and an existing -o file as it was.
struct Refusal {
    const char* name;
    std::string input;
    std::string err;
};

const char* const kFormats[] = {"text", "csv", "json"};

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, WriteNothingInAnyFormat) {
    for (const char* format : kFormats) {
        const CliOutcome o = RunCli({"--seed", "3", "--format", format}, GetParam().input);
        EXPECT_EQ(o.exit, 1) << format;
        EXPECT_EQ(o.out, "") << format;
        EXPECT_EQ(o.err, GetParam().err) << format;

        const std::string directory = NewDirectory();
        const std::string target = WriteFileIn(directory, "kept.txt", "earlier draw\n");
        const CliOutcome kept =
            RunCli({"--seed", "3", "--format", format, "-o", target}, GetParam().input);
        EXPECT_EQ(kept.exit, 1) << format;
        EXPECT_EQ(kept.out, "") << format;
        EXPECT_EQ(ReadFile(target), "earlier draw\n") << format;
        const std::string absent = directory + "/absent.txt";
        EXPECT_EQ(RunCli({"--format", format, "--output=" + absent}, GetParam().input).exit, 1);
        EXPECT_EQ(FilesIn(directory), std::vector<std::string>{"kept.txt"}) << format;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Refusals,
    ::testing::Values(
        Refusal{"one_line", "Anna", kTooFew}, Refusal{"one_player", "*\nAnna\n", kTooFew},
        Refusal{
            "duplicates", "Anna\nBob\nAnna*\n",
            "vandrel-cli: Whoops! It seems like you have accidentally added some duplicate players:"
            "\n\nAnna\n"},
        Refusal{"not_utf8", "Anna\nB\xFF\n",
                "vandrel-cli: line 2 of standard input is not valid UTF-8: a byte that never "
                "occurs in UTF-8 at byte 2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Output, FileGetsWhatStandardOutputWouldAndReplacesTheOldOne) {
    for (const char* format : kFormats) {
        const std::vector<std::string> draw{"--seed", "11", "--format", format};
        const CliOutcome printed = RunCli(draw, kFive);
        const std::string directory = NewDirectory();
        const std::string target =
            WriteFileIn(directory, "draw.out", "an older, longer draw\n\n\n\n\n\n\n\n");
        std::vector<std::string> arguments = draw;
        arguments.insert(arguments.end(), {"-o", target});
        const CliOutcome written = RunCli(arguments, kFive);
        EXPECT_EQ(written.exit, 0) << format;
        EXPECT_EQ(written.out, "") << format;
        EXPECT_EQ(written.err, "seed: 11\n") << format;
        EXPECT_EQ(ReadFile(target), printed.out) << format;
        EXPECT_EQ(FilesIn(directory), std::vector<std::string>{"draw.out"});
    }
    const std::string unicodeName = TempPath(
        "r\xC3\xBC"
        "ckrunde \xE5\xBC\xA0.txt");
    EXPECT_EQ(RunCli({"--seed", "0", "-o", unicodeName}, kFive).exit, 0);
    EXPECT_EQ(ReadFile(unicodeName), "Cleo vs. Dan\nAnna vs. Bob\nEve gets a free round.\n");
    EXPECT_EQ(RunCli({"--seed", "0", "-o", "-"}, kFive).out,
              "Cleo vs. Dan\nAnna vs. Bob\nEve gets a free round.\n");
}

TEST(Output, FailureToWriteLeavesTheOldFileAndNoTemporary) {
    // A directory cannot be replaced by the written file.
    const std::string parent = NewDirectory();
    const std::string directory = parent + "/a-directory";
    MakeDirectory(directory + "/inside");
    const CliOutcome o = RunCli({"--seed", "1", "-o", directory}, kFive);
    EXPECT_EQ(o.exit, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.rfind("seed: 1\nvandrel-cli: cannot write '" + directory + "': ", 0), 0U)
        << o.err;
    EXPECT_EQ(FilesIn(directory), std::vector<std::string>{"inside"});
    EXPECT_EQ(FilesIn(parent), std::vector<std::string>{"a-directory"});

    const CliOutcome nowhere = RunCli({"-o", TempPath("missing") + "/draw.txt"}, kFive);
    EXPECT_EQ(nowhere.exit, 2);
    EXPECT_NE(nowhere.err.find("No such file or directory"), std::string::npos) << nowhere.err;
}

TEST(Output, WriteErrorPartWayLeavesTheOldFile) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a POSIX file size limit (RLIMIT_FSIZE) to make a write fail";
#else
    std::string roster;
    for (int i = 0; i < 100; ++i) {
        roster += "player " + std::to_string(i) + "\n";
    }
    // Files of 300 bytes at most: enough for the messages, not for the draw.
    const std::string directory = NewDirectory();
    const std::string target = WriteFileIn(directory, "limited.txt", "old\n");
    CliSetup limited;
    limited.fileSizeBytes = 300;
    const CliOutcome o = RunCli({"--seed", "1", "-o", target}, roster, limited);
    EXPECT_EQ(o.exit, 2);
    EXPECT_EQ(o.err, "seed: 1\nvandrel-cli: cannot write '" + target + "': File too large\n");
    EXPECT_EQ(ReadFile(target), "old\n");
    EXPECT_EQ(FilesIn(directory), std::vector<std::string>{"limited.txt"});
#endif
}

TEST(Options, ShortHelpAndVersion) {
    const CliOutcome help = RunCli({"-h"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_EQ(help.out, RunCli({"--help"}).out);
    EXPECT_NE(help.out.find("--format"), std::string::npos);
    EXPECT_EQ(RunCli({"-V"}).out, "vandrel-cli 1.0.0.1\n");
}

struct Usage {
    std::vector<std::string> arguments;
    std::string message;
};

class UsageErrors : public ::testing::TestWithParam<Usage> {};

TEST_P(UsageErrors, ExitWith2) {
    const CliOutcome o = RunCli(GetParam().arguments, "Anna\nBob\n");
    EXPECT_EQ(o.exit, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "vandrel-cli: " + GetParam().message +
                         "\nTry 'vandrel-cli --help' for more information.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Options, UsageErrors,
    ::testing::Values(
        Usage{{"--format", "xml"}, "invalid format 'xml': expected text, csv or json"},
        Usage{{"--format"}, "option '--format' needs a value"},
        Usage{{"--format=csv", "--format=csv"}, "option '--format' given more than once"},
        Usage{{"-o"}, "option '-o' needs a value"},
        Usage{{"-o", "a", "--output", "b"}, "option '--output' given more than once"},
        Usage{{"--output="}, "option '--output' needs a file name"},
        Usage{{"--avoid"}, "option '--avoid' needs a value"},
        Usage{{"--pair-by", "points"}, "invalid pairing 'points': expected random or score"},
        Usage{{"--pair-by=Score"}, "invalid pairing 'Score': expected random or score"},
        Usage{{"--pair-by", "score", "--pair-by", "random"},
              "option '--pair-by' given more than once"},
        Usage{{"--pair-by"}, "option '--pair-by' needs a value"}));

}  // namespace
}  // namespace vandrel::testing
