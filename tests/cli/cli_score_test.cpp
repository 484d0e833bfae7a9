// --pair-by score through the built binary: the standings of the earlier rounds reach the
// matching layer as worked by hand, and a round without every result is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli_run.h"
#include "rounds.h"

namespace vandrel::testing {
namespace {

// Round 1 of seven, with results: Ann beats Ben, Cy draws with Dee, Flo beats Eve, Gus sits
// out. Dee and Flo cannot host.
const std::string kRoster = "Ann\nBen\nCy\nDee*\nEve\nFlo*\nGus\n";
const std::vector<std::string> kNames = {"Ann", "Ben", "Cy", "Dee", "Eve", "Flo", "Gus"};
const std::string kRound1 =
    "host,guest,needs_host,result\r\nAnn,Ben,false,host\r\nCy,Dee,false,draw\r\n"
    "Eve,Flo,false,guest\r\nGus,,false,\r\n";

// What round 1 leaves for the matching layer, by position in kNames.
pairing::Past PastOfRound1() {
    pairing::Past past;
    past.players.resize(kNames.size());
    past.met = {{1}, {0}, {3}, {2}, {5}, {4}, {}};
    for (const auto& [host, guest] : {std::pair(0, 1), std::pair(2, 3), std::pair(4, 5)}) {
        ++past.players[host].hosted;
        ++past.players[guest].guested;
    }
    past.players[6].freeRounds = 1;
    return past;
}

// The round as --format csv writes it.
std::string Csv(const pairing::Round& round) {
    std::string csv = "host,guest,needs_host,result\r\n";
    for (const pairing::RoundPair& pair : round.pairs) {
        csv += kNames[pair.host] + "," + kNames[pair.guest] + "," +
               (pair.needsHost ? "true" : "false") + ",\r\n";
    }
    if (round.freeRound) {
        csv += kNames[*round.freeRound] + ",,false,\r\n";
    }
    return csv;
}

struct ScoreCase {
    const char* name;
    std::vector<std::string> points;  // the --points arguments, if any
    // Worked by hand from the standings after round 1: points in quarters, places from 0.
    std::vector<std::int64_t> quarters;
    std::vector<std::uint32_t> places;
};

class PairByScore : public ::testing::TestWithParam<ScoreCase> {};

// The seven are ranked Ann = Flo (a win each), Gus (a free round, no win), Cy = Dee, Ben =
// Eve; with a free round worth nothing Gus falls to the bottom.
TEST_P(PairByScore, PairsAsTheMatchingLayerDoesWithTheStandings) {
    const ScoreCase& c = GetParam();
    const std::string round1 = WriteFile("score_r1.csv", kRound1);
    const std::string roster = WriteFile("score_roster.txt", kRoster);
    const std::vector<bool> canHost = {true, true, true, false, true, false, true};
    for (const std::uint32_t seed : {1U, 2U, 3U, 4U}) {
        pairing::RoundRules rules;
        rules.byScore = pairing::Scores{c.quarters, c.places};
        const pairing::NextRoundResult expected =
            pairing::NextRound(canHost, PastOfRound1(), seed, rules);
        ASSERT_TRUE(expected.found);
        std::vector<std::string> arguments = {
            "--seed", std::to_string(seed), "--pair-by", "score", "--avoid",
            round1,   "--format",           "csv",       roster};
        arguments.insert(arguments.end(), c.points.begin(), c.points.end());
        const CliOutcome o = RunCli(arguments);
        EXPECT_EQ(o.exit, 0) << o.err;
        EXPECT_EQ(o.err, "seed: " + std::to_string(seed) + "\n");
        EXPECT_EQ(o.out, Csv(expected.round)) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cli, PairByScore,
    ::testing::Values(ScoreCase{"usual_points", {}, {4, 0, 2, 2, 0, 4, 4}, {0, 5, 3, 3, 5, 0, 2}},
                      ScoreCase{"football_points",
                                {"--points", "3,1,0,3"},
                                {12, 0, 4, 4, 0, 12, 12},
                                {0, 5, 3, 3, 5, 0, 2}},
                      ScoreCase{"free_round_worth_nothing",
                                {"--points=1,0.5,0,0"},
                                {4, 0, 2, 2, 0, 4, 0},
                                {0, 4, 2, 2, 4, 0, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

// The README's tourney of eleven: the same seed gives the same bytes from every build of
// vandrel-cli (these tests run vandrel-cli.exe too).
TEST(PairByScore, GivesTheSameBytesForTheSameSeed) {
    const std::string players =
        "Anna\nBob*\nCleo\nDan*\nEve\nFinn\nGreta*\nHal\nInes\nJonas*\nKira\n";
    const std::string round1 = WriteFile(
        "readme_r1.csv",
        "host,guest,needs_host,result\r\nFinn,Greta,false,host\r\nInes,Bob,false,guest\r\n"
        "Eve,Dan,false,draw\r\nKira,Jonas,false,host\r\nCleo,Anna,false,guest\r\nHal,,false,\r\n");
    const std::string round2 = WriteFile(
        "readme_r2.csv",
        "host,guest,needs_host,result\r\nKira,Bob,false,guest\r\nHal,Finn,false,host\r\n"
        "Anna,Dan,false,host\r\nCleo,Greta,false,draw\r\nInes,Jonas,false,host\r\nEve,,false,\r\n");
    struct Golden {
        std::vector<std::string> arguments;
        std::string out;
    };
    const Golden goldens[] = {
        {{"--seed", "4", "--avoid", round1},
         "Kira vs. Bob\nHal vs. Finn\nAnna vs. Dan\nCleo vs. Greta\nInes vs. Jonas\n"
         "Eve gets a free round.\n"},
        {{"--seed", "5", "--avoid", round1, "--avoid", round2},
         "Hal vs. Bob\nAnna vs. Eve\nFinn vs. Kira\nInes vs. Greta\nCleo vs. Dan\n"
         "Jonas gets a free round.\n"},
    };
    for (const Golden& golden : goldens) {
        std::vector<std::string> arguments = {"--pair-by", "score"};
        arguments.insert(arguments.end(), golden.arguments.begin(), golden.arguments.end());
        const CliOutcome o = RunCli(arguments, players);
        EXPECT_EQ(o.exit, 0) << o.err;
        EXPECT_EQ(o.out, golden.out);
    }
}

// A round by score needs the result of every pair of the latest round: the pairs without
// one are named, five at most, and the earlier rounds' results do not stand in for them.
TEST(PairByScore, IsRefusedWhilePairsOfTheLatestRoundHaveNoResult) {
    struct Missing {
        std::vector<std::string> rounds;  // the --avoid files' texts, in order
        std::string missing;              // what the message says of the latest round
    };
    const std::string roster = "P1\nP2\nP3\nP4\nP5\nP6\nP7\nP8\nP9\nP10\nP11\nP12\nP13\nP14\n";
    const std::string noResults =
        "host,guest,needs_host,result\r\nP1,P2,false,\r\nP3,P4,false,\r\nP5,P6,false,\r\n"
        "P7,P8,false,\r\nP9,P10,false,\r\nP11,P12,false,\r\nP13,P14,false,\r\n";
    const std::string oneMissing = R"({"pairs": [
        {"host": "P1", "guest": "P3", "result": "host"}, {"host": "P2", "guest": "P4"},
        {"host": "P5", "guest": "P7", "result": "draw"},
        {"host": "P6", "guest": "P8", "result": "guest"},
        {"host": "P9", "guest": "P11", "result": null},
        {"host": "P10", "guest": "P12", "result": "host"},
        {"host": "P13", "guest": "P14", "result": "draw"}]})";
    const Missing cases[] = {
        {{noResults},
         "7 pairs have none: P1 vs. P2, P3 vs. P4, P5 vs. P6, P7 vs. P8, P9 vs. P10, and 2 more"},
        {{noResults, oneMissing}, "2 pairs have none: P2 vs. P4, P9 vs. P11"},
        {{"P1 vs. P2\nP3 vs. P4\nP5 gets a free round.\n"},
         "2 pairs have none: P1 vs. P2, P3 vs. P4"},
    };
    for (const Missing& c : cases) {
        const std::string directory = NewDirectory();
        std::vector<std::string> arguments = {"--seed", "1", "--pair-by", "score"};
        for (std::size_t k = 0; k < c.rounds.size(); ++k) {
            const char* extension = c.rounds[k].starts_with("{")   ? ".json"
                                    : c.rounds[k].starts_with("h") ? ".csv"
                                                                   : ".txt";
            arguments.push_back("--avoid");
            arguments.push_back(
                WriteFileIn(directory, std::to_string(k + 1) + extension, c.rounds[k]));
        }
        const CliOutcome o = RunCli(arguments, roster);
        EXPECT_EQ(o.exit, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err,
                  "vandrel-cli: a round by score needs the result of every pair of the latest "
                  "round, '" +
                      arguments.back() + "': " + c.missing +
                      " (csv and json rounds carry results; text rounds none)\n");
    }
}

// Round 1 is the engine's draw whatever the pairing asked for. (--pair-by's usage errors
// are among the others, in cli_format_test.cpp.)
TEST(PairByScore, LeavesRound1ToTheDraw) {
    const CliOutcome random = RunCli({"--seed", "42"}, kRoster);
    const CliOutcome byScore = RunCli({"--seed", "42", "--pair-by", "score"}, kRoster);
    EXPECT_EQ(byScore.exit, 0);
    EXPECT_EQ(byScore.out, random.out);
}

}  // namespace
}  // namespace vandrel::testing
