// What a careless or hostile user gives the command line: nothing lost, nothing misread.
// Each case is a directory of files, a command, and what comes of it: the exit status,
// standard error, and every file of the directory afterwards, byte for byte.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli_run.h"

namespace vandrel::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// A file of the case's directory before the command: its bytes, or, for a file too large
// to hold in a test, that many zero bytes in a sparse file (checked by its size).
struct Before {
    std::string name;
    std::string bytes;
    std::uint64_t zeros = 0;
};

// A symbolic or hard link made beside the files.
struct Link {
    std::string name;
    std::string target;
    bool hard = false;
};

struct Careless {
    const char* name;
    std::vector<Before> files;
    std::vector<Link> links;
    // "@" in an argument, in `err` and in `changed` stands for the case's directory and '/'.
    std::vector<std::string> arguments;
    std::string input;      // standard input
    std::string stdinFile;  // or the file of the directory to read standard input from
    int exit = 0;
    std::string err;
    // The files that differ afterwards, or are new, with their bytes; every other file is as
    // it was, and no other file is there.
    std::map<std::string, std::string> changed;
    bool posixOnly = false;  // links, standard input from a file, sparse files
};

std::string Expanded(const std::string& text, const std::string& directory) {
    std::string expanded;
    for (const char c : text) {
        expanded += c == '@' ? directory + "/" : std::string(1, c);
    }
    return expanded;
}

void MakeFiles(const Careless& c, const std::string& directory) {
    for (const Before& file : c.files) {
        const std::string path = WriteFileIn(directory, file.name, file.bytes);
        if (file.zeros > 0) {
            fs::resize_file(path, file.zeros);
        }
    }
    for (const Link& link : c.links) {
        if (link.hard) {
            fs::create_hard_link(directory + "/" + link.target, directory + "/" + link.name);
        } else {
            fs::create_symlink(link.target, directory + "/" + link.name);
        }
    }
}

// Every file of the directory is as the case says: changed ones as `changed` has them,
// the others as they were, and nothing else.
void ExpectFiles(const Careless& c, const std::string& directory) {
    std::map<std::string, const Before*> before;
    for (const Before& file : c.files) {
        before[file.name] = &file;
    }
    std::vector<std::string> expected;
    for (const Before& file : c.files) {
        expected.push_back(file.name);
    }
    for (const Link& link : c.links) {
        expected.push_back(link.name);
    }
    for (const auto& [name, bytes] : c.changed) {
        if (before.count(name) == 0) {
            expected.push_back(name);
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(directory), expected);
    for (const auto& [name, file] : before) {
        const std::string path = directory + "/" + name;
        if (file->zeros > 0) {
            EXPECT_EQ(fs::file_size(path), file->zeros) << name;
        } else if (c.changed.count(name) == 0) {
            EXPECT_EQ(ReadFile(path), file->bytes) << name;
        }
    }
    for (const auto& [name, bytes] : c.changed) {
        EXPECT_EQ(ReadFile(directory + "/" + name), Expanded(bytes, directory)) << name;
    }
}

class CarelessInput : public ::testing::TestWithParam<Careless> {};

TEST_P(CarelessInput, IsRefusedOrReadAsMeantAndNothingIsLost) {
    const Careless& c = GetParam();
#ifdef _WIN32
    if (c.posixOnly) {
        GTEST_SKIP() << "needs links, sparse files or standard input from a file";
    }
#endif
    const std::string directory = NewDirectory();
    MakeFiles(c, directory);
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) {
        arguments.push_back(Expanded(argument, directory));
    }
    CliSetup setup;
    if (!c.stdinFile.empty()) {
        setup.stdinPath = directory + "/" + c.stdinFile;
    }
    const CliOutcome o = RunCli(arguments, c.input, setup);
    EXPECT_EQ(o.exit, c.exit);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, Expanded(c.err, directory));
    ExpectFiles(c, directory);
}

const std::string kRoster = "Ann\nBen\nCy\nDee\n";
const std::string kRound1 =
    "{\n  \"seed\": 5,\n  \"roster_size\": 4,\n  \"pairs\": [\n"
    "    {\"host\": \"Dee\", \"guest\": \"Cy\", \"needs_host\": false},\n"
    "    {\"host\": \"Ben\", \"guest\": \"Ann\", \"needs_host\": false}\n  ],\n"
    "  \"free_round\": null\n}\n";
const std::string kCsvHeader = "host,guest,needs_host,result\r\n";
const std::string kRound1Csv = kCsvHeader + "Dee,Cy,false,host\r\nBen,Ann,false,draw\r\n";
// A tourney file of round 1, its results filled in.
const std::string kTourney =
    "{\"format\": \"vandrel-tourney\", \"version\": 2, \"roster\": [\"Ann\", \"Ben\", \"Cy\", "
    "\"Dee\"], \"rounds\": [{\"seed\": 5, \"roster_size\": 4, \"pairs\": [{\"host\": \"Dee\", "
    "\"guest\": \"Cy\", \"needs_host\": false, \"result\": \"host\"}, {\"host\": \"Ben\", "
    "\"guest\": \"Ann\", \"needs_host\": false, \"result\": \"draw\"}], \"free_round\": null}]}";
const std::string kOneRound =
    "(the same pairs, and no seed to tell them apart): each round counts once\n";

std::string SameFile(const std::string& output, const std::string& input) {
    return "vandrel-cli: -o names a file that is read too ('" + output + "' and " + input +
           "): writing it would lose what it holds\n";
}

const std::string kTooLarge =
    "it is too large (Vandrel reads at most 4,000,000,000 bytes of text)\n";
const std::string kCrAlone = "a line end of CR alone (save the file with LF or CR LF line ends)";

INSTANTIATE_TEST_SUITE_P(
    Cli, CarelessInput,
    ::testing::Values(
        // -o naming an input: the round would take the place of what it is made from.
        Careless{"output_is_the_tourney_file",
                 {{"roster.txt", kRoster}, {"hist.json", kRound1}},
                 {},
                 {"--seed", "6", "--format", "json", "--avoid", "@hist.json", "-o", "@hist.json",
                  "@roster.txt"},
                 "",
                 "",
                 2,
                 SameFile("@hist.json", "'@hist.json'"),
                 {}},
        Careless{"output_is_the_tourney_file_spelled_another_way",
                 {{"roster.txt", kRoster}, {"hist.json", kRound1}},
                 {},
                 {"--avoid", "@hist.json", "--output=@./hist.json", "@roster.txt"},
                 "",
                 "",
                 2,
                 SameFile("@./hist.json", "'@hist.json'"),
                 {}},
        Careless{"output_is_the_roster",
                 {{"in.txt", kRoster}},
                 {},
                 {"--seed", "1", "-o", "@in.txt", "@in.txt"},
                 "",
                 "",
                 2,
                 SameFile("@in.txt", "'@in.txt'"),
                 {}},
        Careless{"output_is_the_round_of_the_standings",
                 {{"r1.csv", kRound1Csv}},
                 {},
                 {"--standings", "--avoid", "@r1.csv", "-o", "@r1.csv"},
                 "",
                 "",
                 2,
                 SameFile("@r1.csv", "'@r1.csv'"),
                 {}},
        Careless{"output_is_a_symbolic_link_to_the_roster",
                 {{"in.txt", kRoster}},
                 {{"link.txt", "in.txt"}},
                 {"--seed", "1", "-o", "@link.txt", "@in.txt"},
                 "",
                 "",
                 2,
                 SameFile("@link.txt", "'@in.txt'"),
                 {},
                 true},
        Careless{"output_is_a_hard_link_to_the_round",
                 {{"in.txt", kRoster}, {"r1.json", kRound1}},
                 {{"again.json", "r1.json", true}},
                 {"--seed", "1", "--avoid", "@r1.json", "-o", "@again.json", "@in.txt"},
                 "",
                 "",
                 2,
                 SameFile("@again.json", "'@r1.json'"),
                 {},
                 true},
        Careless{"output_is_the_file_on_standard_input",
                 {{"in.txt", kRoster}},
                 {},
                 {"--seed", "1", "-o", "@in.txt"},
                 "",
                 "in.txt",
                 2,
                 SameFile("@in.txt", "standard input"),
                 {},
                 true},
        // Another file is written as ever.
        Careless{"output_beside_the_inputs",
                 {{"in.txt", kRoster}, {"r1.json", kRound1}},
                 {},
                 {"--seed", "9", "--avoid", "@r1.json", "-o", "@r2.txt", "@in.txt"},
                 "",
                 "",
                 0,
                 "seed: 9\n",
                 {{"r2.txt", "Ann vs. Dee\nCy vs. Ben\n"}}},
        // Line ends of CR alone: the roster would read as one line.
        Careless{"roster_of_cr_line_ends",
                 {{"cr.txt", "Ann\rBen\rCy\rDee\r"}},
                 {},
                 {"--seed", "1", "-o", "@out.txt", "@cr.txt"},
                 "",
                 "",
                 1,
                 "vandrel-cli: line 1 of '@cr.txt' at byte 4: " + kCrAlone + "\n",
                 {}},
        Careless{"roster_of_cr_line_ends_ending_in_cr_lf",
                 {},
                 {},
                 {"--seed", "1"},
                 "\xC3\x85sa\rBen*\r\n",
                 "",
                 1,
                 "vandrel-cli: line 1 of standard input at byte 5: " + kCrAlone + "\n",
                 {}},
        // A round given twice, once in the tourney file and once as its csv export, in
        // either order and in any order of its pairs: it would count twice.
        Careless{"round_in_the_tourney_file_and_as_csv",
                 {{"roster.txt", kRoster}, {"t.json", kTourney}, {"r1.csv", kRound1Csv}},
                 {},
                 {"--seed", "6", "--avoid", "@t.json", "--avoid", "@r1.csv", "@roster.txt"},
                 "",
                 "",
                 2,
                 "vandrel-cli: '@r1.csv' does not hold earlier pairings: '@r1.csv' is round 1 of "
                 "'@t.json' again " +
                     kOneRound,
                 {}},
        Careless{"round_as_csv_before_the_tourney_file",
                 {{"roster.txt", kRoster}, {"t.json", kTourney}, {"r1.csv", kRound1Csv}},
                 {},
                 {"--seed", "6", "--avoid", "@r1.csv", "--avoid", "@t.json", "@roster.txt"},
                 "",
                 "",
                 2,
                 "vandrel-cli: '@t.json' does not hold earlier pairings: round 1 of '@t.json' is "
                 "'@r1.csv' again " +
                     kOneRound,
                 {}},
        Careless{"round_as_text_in_another_order_without_results",
                 {{"roster.txt", kRoster},
                  {"t.json", kTourney},
                  {"r1.txt", "Ben vs. Ann\nDee vs. Cy\n"}},
                 {},
                 {"--seed", "6", "--avoid", "@t.json", "--avoid", "@r1.txt", "@roster.txt"},
                 "",
                 "",
                 2,
                 "vandrel-cli: '@r1.txt' does not hold earlier pairings: '@r1.txt' is round 1 of "
                 "'@t.json' again " +
                     kOneRound,
                 {}},
        // Files without pairs: a failed `cmd > round2.csv` leaves one of 0 bytes.
        Careless{"earlier_file_of_0_bytes",
                 {{"roster.txt", kRoster}, {"r2.csv", ""}},
                 {},
                 {"--seed", "6", "--avoid", "@r2.csv", "@roster.txt"},
                 "",
                 "",
                 2,
                 "vandrel-cli: '@r2.csv' does not hold earlier pairings: it holds no pairs\n",
                 {}},
        Careless{"earlier_file_dev_null",
                 {{"roster.txt", kRoster}},
                 {},
                 {"--seed", "6", "--avoid", "/dev/null", "@roster.txt"},
                 "",
                 "",
                 2,
                 "vandrel-cli: '/dev/null' does not hold earlier pairings: it holds no pairs\n",
                 {},
                 true},
        Careless{"latest_round_a_csv_header_alone",
                 {{"roster.txt", kRoster}, {"r1.csv", kRound1Csv}, {"r2.csv", kCsvHeader}},
                 {},
                 {"--seed", "6", "--pair-by", "score", "--avoid", "@r1.csv", "--avoid", "@r2.csv",
                  "@roster.txt"},
                 "",
                 "",
                 2,
                 "vandrel-cli: '@r2.csv' does not hold earlier pairings: it holds no pairs\n",
                 {}},
        Careless{"json_round_without_pairs",
                 {{"roster.txt", kRoster}, {"r.json", "{\"pairs\":[]}"}},
                 {},
                 {"--seed", "6", "--avoid", "@r.json", "@roster.txt"},
                 "",
                 "",
                 2,
                 "vandrel-cli: '@r.json' does not hold earlier pairings: it holds no pairs\n",
                 {}},
        Careless{"tourney_file_without_rounds",
                 {{"roster.txt", kRoster},
                  {"t.json",
                   "{\"format\": \"vandrel-tourney\", \"version\": 2, \"roster\": [\"Ann\"], "
                   "\"rounds\": []}"}},
                 {},
                 {"--seed", "6", "--avoid", "@t.json", "@roster.txt"},
                 "",
                 "",
                 2,
                 "vandrel-cli: '@t.json' does not hold earlier pairings: it holds no rounds\n",
                 {}},
        // A NUL in a json name, as in the roster and the text and csv rounds.
        Careless{"json_name_with_a_nul_escape",
                 {{"roster.txt", kRoster},
                  {"n.json", R"({"pairs": [{"host": "A\u0000n", "guest": "Ben"}]})"}},
                 {},
                 {"--seed", "6", "--avoid", "@n.json", "@roster.txt"},
                 "",
                 "",
                 2,
                 "vandrel-cli: '@n.json' does not hold earlier pairings: a NUL (\\u0000) in a JSON "
                 "string at byte 23\n",
                 {}},
        // A CR inside a roster line: every round written reads back, as text too.
        Careless{"name_with_a_cr_reads_back_from_its_text_round",
                 {{"roster.txt", "Ann\r\nBen\nCy\rDee\r\n"},
                  {"r1.txt", "Cy\rDee vs. Ben\nAnn gets a free round.\n"}},
                 {},
                 {"--seed", "2", "--avoid", "@r1.txt", "-o", "@r2.txt", "@roster.txt"},
                 "",
                 "",
                 0,
                 "vandrel-cli: warning: 1 name holds blanks or control characters that may be "
                 "typing mistakes, kept as typed: \"Cy<U+000D>Dee\" (a control character)\n"
                 "seed: 2\n",
                 {{"r2.txt", "Ben vs. Ann\nCy\rDee gets a free round.\n"}}},
        // A control character is one thing everywhere: the warning names it, json escapes it;
        // the tab is a blank in the warning, and escaped as JSON asks.
        Careless{"control_characters_in_json",
                 {{"roster.txt", "A\x7Fn\nB\xC2\x85o\nD\te\nC\xC2\xA0y\n"}},
                 {},
                 {"--seed", "1", "--format", "json", "-o", "@r.json", "@roster.txt"},
                 "",
                 "",
                 0,
                 "vandrel-cli: warning: 2 names hold blanks or control characters that may be "
                 "typing mistakes, kept as typed: \"A<U+007F>n\" (a control character), "
                 "\"B<U+0085>o\" (a control character)\nseed: 1\n",
                 {{"r.json",
                   "{\n  \"seed\": 1,\n  \"roster_size\": 4,\n  \"pairs\": [\n"
                   "    {\"host\": \"C\xC2\xA0y\", \"guest\": \"D\\u0009e\", \"needs_host\": "
                   "false},\n"
                   "    {\"host\": \"B\\u0085o\", \"guest\": \"A\\u007fn\", \"needs_host\": "
                   "false}\n  ],\n  \"free_round\": null\n}\n"}}},
        // Files in the wrong order: the unplayed round is named beside the played one.
        Careless{"rounds_out_of_order",
                 {{"roster.txt", kRoster},
                  {"r1.csv", kRound1Csv},
                  {"r2.csv", kCsvHeader + "Ann,Dee,false,\r\nCy,Ben,false,\r\n"}},
                 {},
                 {"--seed", "3", "--pair-by", "score", "--format", "csv", "--avoid", "@r2.csv",
                  "--avoid", "@r1.csv", "-o", "@r3.csv", "@roster.txt"},
                 "",
                 "",
                 0,
                 "vandrel-cli: warning: '@r2.csv' has pairs without a result, yet comes before "
                 "'@r1.csv', whose every pair has one: the rounds count in the order given, the "
                 "last as the latest\nseed: 3\n",
                 {{"r3.csv", kCsvHeader + "Ben,Dee,false,\r\nCy,Ann,false,\r\n"}}},
        // The text limit is the one its words say: at most 4,000,000,000 bytes, here of
        // zeros, whose NUL at byte 1 shows that the file was read.
        Careless{"earlier_round_of_4_GiB",
                 {{"in.txt", kRoster}, {"big.csv", "", 4 * kGiB}},
                 {},
                 {"--seed", "1", "--avoid", "@big.csv", "@in.txt"},
                 "",
                 "",
                 2,
                 "vandrel-cli: cannot read '@big.csv': " + kTooLarge,
                 {},
                 true},
        Careless{"earlier_round_a_byte_past_the_limit",
                 {{"in.txt", kRoster}, {"big.csv", "", 4'000'000'001}},
                 {},
                 {"--seed", "1", "--avoid", "@big.csv", "@in.txt"},
                 "",
                 "",
                 2,
                 "vandrel-cli: cannot read '@big.csv': " + kTooLarge,
                 {},
                 true},
        Careless{"earlier_round_at_the_limit_is_read",
                 {{"in.txt", kRoster}, {"big.csv", "", 4'000'000'000}},
                 {},
                 {"--seed", "1", "--avoid", "@big.csv", "@in.txt"},
                 "",
                 "",
                 2,
                 "vandrel-cli: '@big.csv' does not hold earlier pairings: byte 1 is not UTF-8 "
                 "text (a NUL byte)\n",
                 {},
                 true},
        Careless{"roster_of_4_GiB",
                 {{"big.txt", "", 4 * kGiB}},
                 {},
                 {"--seed", "1", "@big.txt"},
                 "",
                 "",
                 2,
                 "vandrel-cli: cannot read '@big.txt': " + kTooLarge,
                 {},
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// A stream that never ends, as the roster, as an earlier round and on standard input: refused
// at its NUL at byte 1 once that byte is read, within 64 MiB of memory, where reading it
// whole took all the memory there was.
TEST(CarelessInput, AStreamThatNeverEndsIsRefusedWithinBoundedMemory) {
#if defined(_WIN32) || defined(VANDREL_CLI_SANITIZED)
    GTEST_SKIP() << "needs /dev/zero and an address space limit (RLIMIT_AS), which the "
                    "sanitizers cannot start under";
#else
    CliSetup bounded;
    bounded.addressSpaceBytes = std::int64_t{64} << 20;
    const std::string roster = WriteFile("roster.txt", kRoster);
    CliSetup fromZero = bounded;
    fromZero.stdinPath = "/dev/zero";
    struct Case {
        std::vector<std::string> arguments;
        CliSetup setup;
        int exit;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"--seed", "1", "/dev/zero"},
         bounded,
         1,
         "vandrel-cli: line 1 of '/dev/zero' holds a NUL byte at byte 1\n"},
        {{"--seed", "1", "--avoid", "/dev/zero", roster},
         bounded,
         2,
         "vandrel-cli: '/dev/zero' does not hold earlier pairings: byte 1 is not UTF-8 text (a "
         "NUL byte)\n"},
        {{"--seed", "1"},
         fromZero,
         1,
         "vandrel-cli: line 1 of standard input holds a NUL byte at byte 1\n"},
        // The bound leaves room for a run that reads what it is given.
        {{"--seed", "1", roster}, bounded, 0, "seed: 1\n"},
    };
    for (const Case& c : cases) {
        const CliOutcome o = RunCli(c.arguments, "", c.setup);
        EXPECT_EQ(o.exit, c.exit) << c.err;
        EXPECT_EQ(o.err, c.err);
    }
#endif
}

// A name of megabytes goes into a message as its first 60 characters and "…", wherever
// names go into one.
TEST(CarelessInput, MessagesShowTheStartOfALongName) {
    std::string longName;
    for (int k = 0; k < 1'000'000; ++k) {
        longName += "\xC3\x84";  // Ä: characters are counted, not bytes
    }
    const std::string shown = longName.substr(0, 120) + "\xE2\x80\xA6";
    const std::string roster = WriteFile("roster.txt", kRoster);
    const std::string open =
        WriteFile("open.csv", "host,guest,needs_host,result\r\nAnn,Ben,false,host\r\nCy," +
                                  longName + ",false,\r\n");
    struct Case {
        std::vector<std::string> arguments;
        int exit;
        std::string err;
    };
    const std::string twice =
        WriteFile("twice.txt", longName + " vs. Ann\nBen vs. " + longName + "\n");
    const std::vector<Case> cases = {
        {{"--seed", "1", "--avoid", twice, roster},
         2,
         "vandrel-cli: '" + twice + "' does not hold earlier pairings: the round names '" + shown +
             "' twice\n"},
        {{"--seed", "1", "--avoid",
          WriteFile("off.txt", "Ann vs. Ben\n" + longName + " vs. Cy\nDee gets a free round.\n"),
          roster},
         0,
         "vandrel-cli: 1 name of the earlier rounds is not on the roster and was left out: \"" +
             shown + "\"\nseed: 1\n"},
        {{"--seed", "1", "--pair-by", "score", "--avoid", open, roster},
         1,
         "vandrel-cli: a round by score needs the result of every pair of the latest round, '" +
             open + "': 1 pair has none: Cy vs. " + shown +
             " (csv and json rounds carry results; text rounds none)\n"},
    };
    for (const Case& c : cases) {
        const CliOutcome o = RunCli(c.arguments);
        EXPECT_EQ(o.exit, c.exit);
        EXPECT_EQ(o.err, c.err);
        EXPECT_LT(o.err.size(), 1000U);
    }
}

// Temporaries that a process left when it was ended by SIGKILL are removed by a later -o
// into their directory: their name says which process made them, and it is gone. A live
// process's, and files that only look alike, stay.
TEST(CarelessInput, TemporariesOfAGoneProcessAreRemovedByALaterOutput) {
#ifdef _WIN32
    GTEST_SKIP() << "needs fork to have a process that is gone";
#else
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child);
    const std::string live = std::to_string(::getpid());
    const std::string directory = NewDirectory();
    for (const std::string& name :
         {".vandrel-" + gone + "-0", ".vandrel-" + gone + "-17", ".vandrel-" + live + "-0",
          ".vandrel-" + gone + "-", ".vandrel-" + gone + "-0.txt", "vandrel-" + gone + "-0",
          std::string(".vandrel--0")}) {
        WriteFileIn(directory, name, std::string(1 << 20, 'x'));
    }
    const CliOutcome o =
        RunCli({"--seed", "1", "-o", directory + "/round.txt", WriteFile("roster.txt", kRoster)});
    EXPECT_EQ(o.exit, 0) << o.err;
    std::vector<std::string> kept = {".vandrel-" + live + "-0",
                                     ".vandrel-" + gone + "-",
                                     ".vandrel-" + gone + "-0.txt",
                                     "vandrel-" + gone + "-0",
                                     ".vandrel--0",
                                     "round.txt"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(FilesIn(directory), kept);
#endif
}

}  // namespace
}  // namespace vandrel::testing
