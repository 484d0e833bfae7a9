// Rosters with two lines or more but fewer than two players, through the built binary.
#include <gtest/gtest.h>

#include <string>

#include "cli_run.h"
#include "too_few_players.h"

namespace vandrel::testing {
namespace {

class FewerThanTwoPlayers : public ::testing::TestWithParam<TooFewPlayersRoster> {};

TEST_P(FewerThanTwoPlayers, AreRefusedAsFewerThanTwoLinesAre) {
    for (const char* format : {"text", "csv", "json"}) {
        const CliOutcome o = RunCli({"--seed", "1", "--format", format}, GetParam().text);
        EXPECT_EQ(o.exit, 1) << format;
        EXPECT_EQ(o.out, "") << format;
        EXPECT_EQ(o.err,
                  "vandrel-cli: It looks like you forgot to enter at least two names! Please try "
                  "again.\n")
            << format;
    }
}

INSTANTIATE_TEST_SUITE_P(Cli, FewerThanTwoPlayers, ::testing::ValuesIn(kTooFewPlayersRosters),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = c == ' ' ? '_' : c;
                             }
                             return name;
                         });

// Duplicates are reported before the count of players is looked at.
TEST(FewerThanTwoPlayers, DuplicatesComeFirst) {
    const CliOutcome o = RunCli({}, "Ann\nAnn*\n");
    EXPECT_EQ(o.exit, 1);
    EXPECT_EQ(o.err,
              "vandrel-cli: Whoops! It seems like you have accidentally added some duplicate "
              "players:\n\nAnn\n");
}

}  // namespace
}  // namespace vandrel::testing
