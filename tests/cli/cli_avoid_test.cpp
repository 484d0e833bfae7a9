// --avoid: later rounds that pair nobody twice, through the built binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli_run.h"
#include "engine_draw.h"

namespace vandrel::testing {
namespace {

std::uint32_t SeedOf(const CliOutcome& o) {
    EXPECT_EQ(o.err.rfind("seed: ", 0), 0U) << o.err;
    return static_cast<std::uint32_t>(std::stoul(o.err.substr(6)));
}

std::pair<std::string, std::string> Unordered(const std::string& a, const std::string& b) {
    return a < b ? std::pair(a, b) : std::pair(b, a);
}

const std::string kTwelve =
    "Anna\nBen*\nCleo\nDan*\nEve\nFinn\nGreta*\nHal\nInes\nJonas*\nKira\nLars\n";
const std::string kEleven = "Anna\nBen*\nCleo\nDan*\nEve\nFinn\nGreta*\nHal\nInes\nJonas*\nKira\n";

// Rounds drawn one after the other, each avoiding every earlier one, in the formats given.
struct Rounds {
    const char* name;
    std::string roster;
    std::vector<std::string> formats;  // one per round
    std::uint32_t seed;
};

class LaterRounds : public ::testing::TestWithParam<Rounds> {};

TEST_P(LaterRounds, PairNobodyTwiceAndShareOutFreeRounds) {
    const Rounds& rounds = GetParam();
    std::vector<std::string> earlier;
    std::set<std::pair<std::string, std::string>> met;
    std::map<std::string, int> freeRounds;
    for (std::size_t round = 0; round < rounds.formats.size(); ++round) {
        std::vector<std::string> arguments{"--seed", std::to_string(rounds.seed), "--format",
                                           rounds.formats[round]};
        for (const std::string& file : earlier) {
            arguments.insert(arguments.end(), {"--avoid", file});
        }
        const CliOutcome o = RunCli(arguments, rounds.roster);
        ASSERT_EQ(o.exit, 0) << "round " << round + 1 << ": " << o.err;
        const std::uint32_t seed = SeedOf(o);

        // The seed printed repeats the draw without the earlier rounds.
        const CliOutcome again = RunCli(
            {"--seed", std::to_string(seed), "--format", rounds.formats[round]}, rounds.roster);
        EXPECT_EQ(again.out, o.out) << "round " << round + 1;

        const EngineDraw drawn = DrawInProcess(rounds.roster, seed);
        for (const EnginePair& pair : drawn.pairs) {
            EXPECT_TRUE(met.insert(Unordered(pair.host, pair.guest)).second)
                << "round " << round + 1 << " pairs " << pair.host << " and " << pair.guest
                << " again";
        }
        if (!drawn.freeRound.empty()) {
            EXPECT_EQ(freeRounds[drawn.freeRound]++, 0)
                << "round " << round + 1 << ": a second free round for " << drawn.freeRound;
        }
        earlier.push_back(WriteFile("round." + rounds.formats[round], o.out));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Avoid, LaterRounds,
    ::testing::Values(Rounds{"twelve_text", kTwelve, {"text", "text", "text"}, 1},
                      Rounds{"twelve_csv", kTwelve, {"csv", "csv", "csv"}, 2},
                      Rounds{"twelve_json", kTwelve, {"json", "json", "json"}, 3},
                      Rounds{"twelve_mixed", kTwelve, {"json", "text", "csv", "text"}, 4},
                      Rounds{"eleven_free_rounds", kEleven, {"text", "csv", "json", "text"}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Avoid, EarlierPairsAndFreeRoundsOfPlayersNoLongerPlayingDoNotMatter) {
    const std::string earlier =
        WriteFile("gone.txt", "Zed vs. Anna\nYan vs. Xia (need a host)\nWu gets a free round.\n");
    const CliOutcome o = RunCli({"--seed", "0", "--avoid", earlier}, "Anna\nBob*\nCleo\nDan*\nEve");
    EXPECT_EQ(o.exit, 0);
    EXPECT_EQ(o.err, "seed: 0\n");
    EXPECT_EQ(o.out, "Cleo vs. Dan\nAnna vs. Bob\nEve gets a free round.\n");
}

TEST(Avoid, NoDrawLeftIsRefusedWithNothingWritten) {
    // Four players who can all host have met every other one.
    const std::string earlier =
        WriteFile("all.txt", "A vs. B\r\nC vs. D\r\nA vs. C\r\nB vs. D\r\nA vs. D\r\nB vs. C\r\n");
    const std::string target = WriteFile("kept.csv", "old\n");
    const CliOutcome o =
        RunCli({"--seed", "4294967295", "--avoid", earlier, "-o", target, "--format", "csv"},
               "A\nB\nC\nD\n");
    EXPECT_EQ(o.exit, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err,
              "vandrel-cli: none of 1000 draws (seeds 4294967295 to 998) avoids the earlier "
              "pairings: no pairings written\n");
    EXPECT_EQ(ReadFile(target), "old\n");
}

// A text line whose names hold " vs. " can be read in more than one way: every reading
// that names two players of the roster is avoided.
TEST(Avoid, TextLinesAreReadEveryWayThatNamesPlayers) {
    const std::string roster = "Tom\nJerry vs. Ann\nTom vs. Jerry\nAnn\n";
    const std::string earlier = WriteFile("ambiguous.txt", "Tom vs. Jerry vs. Ann\n");
    for (std::uint32_t seed = 0; seed < 12; ++seed) {
        const CliOutcome o = RunCli({"--seed", std::to_string(seed), "--avoid", earlier}, roster);
        ASSERT_EQ(o.exit, 0) << o.err;
        for (const EnginePair& pair : DrawInProcess(roster, SeedOf(o)).pairs) {
            const auto met = Unordered(pair.host, pair.guest);
            EXPECT_NE(met, Unordered("Tom", "Jerry vs. Ann"));
            EXPECT_NE(met, Unordered("Tom vs. Jerry", "Ann"));
        }
    }
}

// Files that cannot be read, or do not hold pairings: exit 2, the reason, nothing drawn.
struct BadEarlier {
    const char* name;
    std::string text;  // the file's bytes; empty for a file that does not exist
    std::string reason;
};

class BadEarlierFiles : public ::testing::TestWithParam<BadEarlier> {};

TEST_P(BadEarlierFiles, AreRefusedWithTheirReason) {
    const BadEarlier& c = GetParam();
    const std::string path = c.text.empty() ? TempPath("missing.txt") : WriteFile("bad", c.text);
    const CliOutcome o = RunCli({"--seed", "1", "--avoid", path}, "Anna\nBob\n");
    EXPECT_EQ(o.exit, 2);
    EXPECT_EQ(o.out, "");
    const std::string expected =
        c.text.empty() ? "vandrel-cli: cannot read '" + path + "': " + c.reason
                       : "vandrel-cli: '" + path + "' does not hold earlier pairings: " + c.reason;
    EXPECT_EQ(o.err, expected + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Avoid, BadEarlierFiles,
    ::testing::Values(
        BadEarlier{"missing", "", "No such file or directory"},
        BadEarlier{"text_not_a_pairing", "Anna vs. Bob\nhello\n",
                   "line 2 is not a pairing line ('A vs. B', 'A vs. B (need a host)' or 'A gets "
                   "a free round.')"},
        BadEarlier{"not_utf8", "Anna vs. B\xC0\xAF\n",
                   "byte 11 is not UTF-8 text (an overlong encoding)"},
        BadEarlier{"csv_needs_host", "host,guest,needs_host\r\nAnna,Bob,maybe\r\n",
                   "record 2: expected host,guest,needs_host (true or false)"},
        BadEarlier{"csv_open_quote", "host,guest,needs_host\r\n\"Anna,Bob,false\r\n",
                   "record 2: a quoted field without its closing quote"},
        BadEarlier{"json_syntax", "{\"pairs\": [}", "not JSON at byte 12"},
        BadEarlier{"json_without_pairs", "{\"seed\": 1}",
                   "expected an object with \"pairs\": [...]"},
        BadEarlier{"json_pair_without_guest", "{\"pairs\": [{\"host\": \"Anna\"}]}",
                   "expected each pair as {\"host\": \"...\", \"guest\": \"...\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vandrel::testing
