// The playoffs through the built binary: a cut after the Swiss rounds, each playoff round
// drawn from the rounds before it to the champion, the final places, and the rounds and
// options refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_run.h"

namespace vandrel::testing {
namespace {

// Two Swiss rounds of six with results. Worked by hand: Ann 2 (Buchholz 1), Eve 2 (0), Cid
// 1 (3), Dan 1 (1), Bea 0 (4), Fay 0 (3). A cut of 4 pairs Ann (seed 1) with Dan (4) and
// Eve (2) with Cid (3), who both cannot host.
const std::string kSwiss1 =
    "host,guest,needs_host,result\r\nAnn,Bea,false,host\r\nCid,Dan,false,host\r\n"
    "Eve,Fay,false,host\r\n";
const std::string kSwiss2 =
    "host,guest,needs_host,result\r\nAnn,Cid,false,host\r\nEve,Bea,false,host\r\n"
    "Dan,Fay,false,host\r\n";
const std::string kRoster = "Ann\nBea\nCid*\nDan\nEve*\nFay\n";

const std::string kFirstRound =
    "{\n"
    "  \"stage\": \"playoff\",\n"
    "  \"playoffs\": {\"cut\": 4, \"elimination\": \"single\", \"third_place\": true, "
    "\"single_grand_final\": false},\n"
    "  \"round\": 1,\n"
    "  \"pairs\": [\n"
    "    {\"host\": \"Ann\", \"guest\": \"Dan\", \"needs_host\": false, \"bracket\": \"W1-1\", "
    "\"seeds\": [1, 4]},\n"
    "    {\"host\": \"Eve\", \"guest\": \"Cid\", \"needs_host\": true, \"bracket\": \"W1-2\", "
    "\"seeds\": [2, 3]}\n"
    "  ],\n"
    "  \"byes\": [],\n"
    "  \"free_round\": null\n"
    "}\n";

// `round` with each pair's result filled in, in order.
std::string WithResults(std::string round, const std::vector<std::string>& results) {
    std::size_t at = 0;
    for (const std::string& result : results) {
        at = round.find("]}", round.find("\"seeds\"", at));
        round.replace(at, 2, "], \"result\": \"" + result + "\"}");
    }
    return round;
}

std::vector<std::string> Swiss() {
    return {"--avoid", WriteFile("po_swiss1.csv", kSwiss1), "--avoid",
            WriteFile("po_swiss2.csv", kSwiss2)};
}

std::vector<std::string> With(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// From the Swiss rounds to the champion: the first call gives the cut and its options,
// the later ones take them from the playoff rounds.
TEST(Playoffs, FromTheSwissRoundsToTheChampion) {
    const std::string roster = WriteFile("po_roster.txt", kRoster);
    const std::vector<std::string> swiss = Swiss();

    CliOutcome o = RunCli(With(swiss, {"--cut", "4", "--third-place", roster}));
    EXPECT_EQ(o.exit, 0) << o.err;
    EXPECT_EQ(o.out, "Ann vs. Dan\nEve vs. Cid (need a host)\n");
    EXPECT_EQ(o.err, "");
    o = RunCli(With(swiss, {"--cut", "4", "--third-place", "--format", "json", roster}));
    EXPECT_EQ(o.out, kFirstRound);

    // Dan beats Ann, Cid beats Eve: the final Dan - Cid and the third-place game.
    const std::string first = WriteFile("po_p1.json", WithResults(kFirstRound, {"guest", "guest"}));
    o = RunCli(With(swiss, {"--avoid", first, "--format", "csv", roster}));
    EXPECT_EQ(o.exit, 0) << o.err;
    EXPECT_EQ(o.out, "host,guest,needs_host,result\r\nDan,Cid,false,\r\nAnn,Eve,false,\r\n");
    const std::string final =
        WriteFile("po_p2.csv",
                  "host,guest,needs_host,result\r\nCid,Dan,false,guest\r\nAnn,Eve,false,host\r\n");

    o = RunCli(With(swiss, {"--avoid", first, "--avoid", final, roster}));
    EXPECT_EQ(o.exit, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "vandrel-cli: the playoffs are over: Dan is the champion\n");

    o = RunCli(With(
        swiss, {"--standings", "--avoid", first, "--avoid", final, "--format", "csv", roster}));
    EXPECT_EQ(o.exit, 0) << o.err;
    EXPECT_EQ(o.out,
              "rank,name,reached,points,buchholz,sonneborn_berger,wins,played,free_rounds,"
              "withdrawn\r\n"
              "1,Dan,champion,1,1,0,1,2,0,false\r\n"
              "2,Cid,final,1,3,1,1,2,0,false\r\n"
              "3,Ann,third place,2,1,1,2,2,0,false\r\n"
              "4,Eve,semifinal,2,0,0,2,2,0,false\r\n"
              "5,Bea,,0,4,0,0,2,0,false\r\n"
              "6,Fay,,0,3,0,0,2,0,false\r\n");
    // The Swiss standings stay as they were, from the Swiss rounds alone.
    o = RunCli(With(swiss, {"--standings", "--format", "csv", roster}));
    EXPECT_EQ(o.out.substr(0, o.out.find("\r\n")),
              "rank,name,points,buchholz,sonneborn_berger,wins,played,free_rounds,withdrawn");
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments;  // after the Swiss rounds; the roster comes last
    int exit;
    std::string err;  // {file}: the last --avoid file, as the program names it
};

class PlayoffsRefused : public ::testing::TestWithParam<RefusedCase> {};

// Refused with the reason, nothing written: not even the -o file.
TEST_P(PlayoffsRefused, WithTheReasonAndNothingWritten) {
    const RefusedCase& c = GetParam();
    const std::string output = TempPath(std::string(c.name) + ".out");
    std::vector<std::string> arguments = With(Swiss(), c.arguments);
    arguments.insert(arguments.end(), {"-o", output, WriteFile("po_roster.txt", kRoster)});
    const CliOutcome o = RunCli(arguments);
    std::string err = c.err;
    const auto avoid = std::find(c.arguments.rbegin(), c.arguments.rend(), "--avoid");
    if (const std::size_t at = err.find("{file}"); at != std::string::npos) {
        ASSERT_NE(avoid, c.arguments.rend());
        err.replace(at, 6, *(avoid - 1));
    }
    EXPECT_EQ(o.exit, c.exit);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, err);
    EXPECT_FALSE(Exists(output));
}

std::string Round(const char* name, const std::string& text) { return WriteFile(name, text); }

INSTANTIATE_TEST_SUITE_P(
    Cli, PlayoffsRefused,
    ::testing::Values(
        RefusedCase{"a_draw",
                    {"--avoid", Round("po_draw.json", WithResults(kFirstRound, {"draw", "host"}))},
                    2,
                    "vandrel-cli: Ann vs. Dan of '{file}' is a draw: a playoff game needs "
                    "a winner\n"},
        RefusedCase{"a_result_missing",
                    {"--avoid", Round("po_missing.json", WithResults(kFirstRound, {"host"}))},
                    1,
                    "vandrel-cli: the next playoff round needs the winner of every game of the "
                    "latest, '{file}': 1 game has none: Eve vs. Cid\n"},
        RefusedCase{
            "a_pair_not_in_the_bracket",
            {"--avoid", Round("po_p1.json", WithResults(kFirstRound, {"host", "host"})), "--avoid",
             Round("po_not.csv", "host,guest,needs_host,result\r\nAnn,Bea,false,host\r\n")},
            2,
            "vandrel-cli: Ann vs. Bea of '{file}' is no game of playoff round 2 of "
            "the bracket\n"},
        RefusedCase{
            "a_loser_who_plays_on",
            {"--avoid", Round("po_p1.json", WithResults(kFirstRound, {"host", "host"})), "--avoid",
             Round("po_loser.csv", "host,guest,needs_host,result\r\nAnn,Cid,false,host\r\n")},
            2,
            "vandrel-cli: Ann vs. Cid of '{file}' is no game of playoff round 2 of "
            "the bracket\n"},
        RefusedCase{"a_cut_larger_than_the_field",
                    {"--cut", "7"},
                    1,
                    "vandrel-cli: a cut of 7 needs 7 players, and the standings have 6 players "
                    "who have not withdrawn\n"},
        RefusedCase{"a_cut_the_rounds_do_not_keep",
                    {"--cut", "2", "--avoid", Round("po_p1.json", kFirstRound)},
                    2,
                    "vandrel-cli: the rounds' playoffs are a cut of 4, single elimination, a "
                    "third-place game, not a cut of 2, single elimination: the playoffs keep the "
                    "setup of their first round\n"},
        RefusedCase{"a_swiss_result_missing",
                    {"--cut", "4", "--avoid",
                     Round("po_swiss3.csv",
                           "host,guest,needs_host,result\r\nAnn,Eve,false,\r\n"
                           "Bea,Cid,false,host\r\nDan,Fay,false,guest\r\n")},
                    1,
                    "vandrel-cli: the cut needs the result of every pair of the Swiss rounds, "
                    "'{file}': 1 pair has none: Ann vs. Eve\n"},
        RefusedCase{"options_without_a_cut",
                    {"--elimination", "double"},
                    2,
                    "vandrel-cli: --elimination double, --third-place and --single-grand-final "
                    "go with --cut N, or with playoff rounds that keep them\n"},
        RefusedCase{"an_elimination_the_rounds_do_not_keep",
                    {"--elimination", "double", "--avoid", Round("po_p1.json", kFirstRound)},
                    2,
                    "vandrel-cli: the rounds' playoffs are a cut of 4, single elimination, a "
                    "third-place game, not a cut of 4, double elimination, a third-place game: the "
                    "playoffs keep the setup of their first round\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vandrel::testing
