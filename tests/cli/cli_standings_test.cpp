// Results, renames and --standings through the built binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.h"

namespace vandrel::testing {
namespace {

// Two rounds of five with results: Ann beats Ben, Cy draws Dee, Eve sits out; Ann beats
// Cy, Eve beats Dee, Ben sits out. Worked by hand: Ann 2, Eve 2 (Buchholz 0.5), Ben 1,
// Cy and Dee 0.5 each and equal on every tie-break.
const std::string kRound1 =
    "host,guest,needs_host,result\r\nAnn,Ben,false,host\r\nCy,Dee,false,draw\r\nEve,,false,\r\n";
const std::string kRound2 =
    R"({"pairs": [{"host": "Ann", "guest": "Cy", "result": "host"},
                  {"host": "Dee", "guest": "Eve", "needs_host": false, "result": "guest"}],
        "free_round": "Ben"})";

// One run over the same two rounds. Both streams are compared whole, so column widths, line ends
// and the order of equal players are part of what a case fixes.
struct StandingsCase {
    // Becomes the last part of the gtest name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::vector<std::string> arguments;  // after --standings --avoid ROUND1 --avoid ROUND2
    std::string roster;                  // FILE's text; none when empty
    std::string out;
    std::string err;
};

// Fixture of the parameterised cases only, which gtest lists under Cli/Standings; the plain
// TEST(Standings, ...) below do not use it.
class Standings : public ::testing::TestWithParam<StandingsCase> {};

TEST_P(Standings, AreWrittenAsWorkedByHand) {
    const StandingsCase& c = GetParam();
    // The order of the --avoid files is the order of the rounds. The case's own arguments follow
    // them, and the roster, a bare file name, comes last.
    std::vector<std::string> arguments = {"--standings", "--avoid", WriteFile("r1.csv", kRound1),
                                          "--avoid", WriteFile("r2.json", kRound2)};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    if (!c.roster.empty()) {
        arguments.push_back(WriteFile("roster.txt", c.roster));
    }
    const CliOutcome o = RunCli(arguments);
    EXPECT_EQ(o.exit, 0) << o.err;
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
}

// With 3,1,0,3 Ann and Eve have 6, Ben 3, Cy and Dee 1. The roster leaves out Dee, who is
// therefore withdrawn but keeps a place, and adds Flo, who has no game: two players share place 4,
// so Flo is 6th, not 5th. In the JSON case a free round is worth 1.5, which parts Cy and Dee: Cy
// met Dee (1) and Ann (4), Buchholz 5, while Dee met Cy (1) and Eve (2 + 1.5 = 3.5), Buchholz 4.5.
INSTANTIATE_TEST_SUITE_P(
    Cli, Standings,
    ::testing::Values(
        StandingsCase{"text",
                      {},
                      "",
                      "Rank  Name  Points  Buchholz  Sonneborn-Berger  Wins  Played  Free rounds\n"
                      "   1  Ann        2       1.5               1.5     2       2            0\n"
                      "   2  Eve        2       0.5               0.5     1       1            1\n"
                      "   3  Ben        1         2                 0     0       1            1\n"
                      "   4  Cy       0.5       2.5              0.25     0       2            0\n"
                      "   4  Dee      0.5       2.5              0.25     0       2            0\n",
                      ""},
        // Chess: cut 1 parts Ann and Eve (Eve met one opponent: 0); Cy and Dee drew, so
        // direct encounter leaves them equal.
        StandingsCase{"chess_preset",
                      {"--format", "csv", "--tiebreaks", "chess"},
                      "",
                      "rank,name,points,buchholz_cut1,buchholz,sonneborn_berger,direct_encounter,"
                      "wins,played,free_rounds,withdrawn\r\n"
                      "1,Ann,2,1,1.5,1.5,0,2,2,0,false\r\n"
                      "2,Eve,2,0,0.5,0.5,0,1,1,1,false\r\n"
                      "3,Ben,1,0,2,0,0,0,1,1,false\r\n"
                      "4,Cy,0.5,2,2.5,0.25,0.5,0,2,0,false\r\n"
                      "4,Dee,0.5,2,2.5,0.25,0.5,0,2,0,false\r\n",
                      ""},
        // Cards, 3,1,0,3 by the preset: Ann's opponents won 3 of 6 and 1 of 6 (raised to
        // 0.33), Eve's 1 of 6; Eve's free round is a 2-0 win for her gw.
        StandingsCase{"cards_preset",
                      {"--tiebreaks=cards"},
                      "",
                      "Rank  Name  Points     OMW      GW     OGW  Played  Free rounds\n"
                      "   1  Ann        6  0.4150  1.0000  0.4150       2            0\n"
                      "   2  Eve        6  0.3300  1.0000  0.3300       1            1\n"
                      "   3  Ben        3  1.0000  0.5000  1.0000       1            1\n"
                      "   4  Cy         1  0.6650  0.3300  0.6650       2            0\n"
                      "   4  Dee        1  0.6650  0.3300  0.6650       2            0\n",
                      ""},
        StandingsCase{"csv_points_and_a_roster",
                      {"--format", "csv", "--points", "3,1,0,3"},
                      "Ann\nBen*\nCy\nEve*\nFlo\n",
                      "rank,name,points,buchholz,sonneborn_berger,wins,played,free_rounds,"
                      "withdrawn\r\n"
                      "1,Ann,6,4,4,2,2,0,false\r\n"
                      "2,Eve,6,1,1,1,1,1,false\r\n"
                      "3,Ben,3,6,0,0,1,1,false\r\n"
                      "4,Cy,1,7,0.5,0,2,0,false\r\n"
                      "4,Dee,1,7,0.5,0,2,0,true\r\n"
                      "6,Flo,0,0,0,0,0,0,false\r\n",
                      ""},
        StandingsCase{
            "json_crlf",
            {"--format=json", "--crlf", "--points=2,1,0,1.5"},
            "",
            "{\r\n"
            "  \"points\": {\"win\": 2, \"draw\": 1, \"loss\": 0, \"free_round\": 1.5},\r\n"
            "  \"standings\": [\r\n"
            "    {\"rank\": 1, \"name\": \"Ann\", \"points\": 4, \"buchholz\": 2.5, "
            "\"sonneborn_berger\": 2.5, \"wins\": 2, \"played\": 2, \"free_rounds\": 0, "
            "\"withdrawn\": false},\r\n"
            "    {\"rank\": 2, \"name\": \"Eve\", \"points\": 3.5, \"buchholz\": 1, "
            "\"sonneborn_berger\": 1, \"wins\": 1, \"played\": 1, \"free_rounds\": 1, "
            "\"withdrawn\": false},\r\n"
            "    {\"rank\": 3, \"name\": \"Ben\", \"points\": 1.5, \"buchholz\": 4, "
            "\"sonneborn_berger\": 0, \"wins\": 0, \"played\": 1, \"free_rounds\": 1, "
            "\"withdrawn\": false},\r\n"
            "    {\"rank\": 4, \"name\": \"Cy\", \"points\": 1, \"buchholz\": 5, "
            "\"sonneborn_berger\": 0.5, \"wins\": 0, \"played\": 2, \"free_rounds\": 0, "
            "\"withdrawn\": false},\r\n"
            "    {\"rank\": 5, \"name\": \"Dee\", \"points\": 1, \"buchholz\": 4.5, "
            "\"sonneborn_berger\": 0.5, \"wins\": 0, \"played\": 2, \"free_rounds\": 0, "
            "\"withdrawn\": false}\r\n"
            "  ]\r\n"
            "}\r\n",
            ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A tourney file brings its points and its renames: Ben, renamed Benjamin before round 2,
// is one player with one free round and both games. --points, when given, is taken
// instead of the file's points.
TEST(Standings, ReadATourneyFileWithItsPointsAndRenames) {
    // Round 1 still uses the old name and round 2 the new one, as before_round 2 asks. The free
    // rounds are Cy's and then Ann's.
    const std::string tourney = WriteFile("tourney.json", R"({"format": "vandrel-tourney",
        "version": 2, "points": {"win": 3, "draw": 1, "loss": 0, "free_round": 3},
        "roster": ["Ann", "Benjamin", "Cy*"],
        "renames": [{"from": "Ben", "to": "Benjamin", "before_round": 2}],
        "rounds": [
          {"pairs": [{"host": "Ann", "guest": "Ben", "result": "guest"}], "free_round": "Cy"},
          {"pairs": [{"host": "Benjamin", "guest": "Cy", "result": "draw"}], "free_round": "Ann"}
        ]})");
    const CliOutcome file = RunCli({"--standings", "--avoid", tourney, "--format", "csv"});
    EXPECT_EQ(file.exit, 0) << file.err;
    // By the file's 3,1,0,3: Benjamin has 3 + 1 = 4, Cy 3 + 1 = 4, Ann 0 + 3 = 3. Benjamin met Ann
    // and Cy, so his Buchholz is 3 + 4 = 7 against Cy's 4, which puts him first. His
    // Sonneborn-Berger is all of Ann's 3 and half of Cy's 4, so 5. Were Ben and Benjamin two
    // players, there would be a fourth row.
    EXPECT_EQ(file.out,
              "rank,name,points,buchholz,sonneborn_berger,wins,played,free_rounds,withdrawn\r\n"
              "1,Benjamin,4,7,5,1,2,0,false\r\n"
              "2,Cy,4,4,2,0,1,1,false\r\n"
              "3,Ann,3,4,0,0,1,1,false\r\n");
    const CliOutcome given =
        RunCli({"--standings", "--avoid", tourney, "--format", "csv", "--points", "1,0.5,0,1"});
    // The same games by 1,0.5,0,1: Benjamin 1 + 0.5 = 1.5, Cy 1 + 0.5 = 1.5, Ann 1. Benjamin's
    // Buchholz is 1 + 1.5 = 2.5 and his Sonneborn-Berger 1 + 0.75 = 1.75. The order stays, so only
    // the numbers show which points were taken.
    EXPECT_EQ(given.out,
              "rank,name,points,buchholz,sonneborn_berger,wins,played,free_rounds,withdrawn\r\n"
              "1,Benjamin,1.5,2.5,1.75,1,2,0,false\r\n"
              "2,Cy,1.5,1.5,0.75,0,1,1,false\r\n"
              "3,Ann,1,1.5,0,0,1,1,false\r\n");
}

// A renamed player keeps their history: after Ann-Ben, Cy-Dee and Ann-Cy, Ben-Dee, with
// Ben renamed Benjamin before round 3, round 3 can only be Ann-Dee and Benjamin-Cy, for
// every seed, and no name is left out.
TEST(Avoid, ARenamedPlayerKeepsTheirOpponents) {
    // The rename takes effect in round 3, the one about to be drawn, so the file's roster and both
    // its rounds say Ben while the names on standard input say Benjamin.
    const std::string tourney = WriteFile("renamed.json", R"({"format": "vandrel-tourney",
        "version": 2, "roster": ["Ann", "Ben", "Cy", "Dee"],
        "renames": [{"from": "Ben", "to": "Benjamin", "before_round": 3}],
        "rounds": [
          {"pairs": [{"host": "Ann", "guest": "Ben"}, {"host": "Cy", "guest": "Dee"}]},
          {"pairs": [{"host": "Ann", "guest": "Cy"}, {"host": "Ben", "guest": "Dee"}]}]})");
    for (const char* seed : {"1", "2", "3", "4", "5"}) {
        const CliOutcome o =
            RunCli({"--seed", seed, "--avoid", tourney}, "Ann\nBenjamin\nCy\nDee\n");
        EXPECT_EQ(o.exit, 0) << o.err;
        // The exact match matters as much as the pairs do. Even a Benjamin without history could
        // only meet Cy, since Ann-Benjamin leaves Cy-Dee and Benjamin-Dee leaves Ann-Cy, both
        // already played. Any further line on standard error, such as one about a name, fails
        // here.
        EXPECT_EQ(o.err, std::string("seed: ") + seed + "\n");
        // Either order counts, here and for the other pair: the history settles who meets, not who
        // hosts.
        const bool annHostsDee = o.out.find("Ann vs. Dee\n") != std::string::npos ||
                                 o.out.find("Dee vs. Ann\n") != std::string::npos;
        const bool benjaminHostsCy = o.out.find("Benjamin vs. Cy\n") != std::string::npos ||
                                     o.out.find("Cy vs. Benjamin\n") != std::string::npos;
        EXPECT_TRUE(annHostsDee && benjaminHostsCy) << o.out;
    }
}

// Text rounds carry no results: the standings say so; usage errors exit 2.
TEST(Standings, SayWhatTheyCannotCountAndRefuseUsageErrors) {
    // The free round scores although the pair does not: Cy gets 1 point, while Ann and Ben stay at
    // 0 with no game played and share place 2.
    const std::string text = WriteFile("r1.txt", "Ann vs. Ben\nCy gets a free round.\n");
    const CliOutcome o = RunCli({"--standings", "--avoid", text, "--format", "csv"});
    // Pairs without results are no failure for --standings: the table is written in full, the note
    // goes to standard error alone and the exit code stays 0. A round by score, in contrast, is
    // refused for them.
    EXPECT_EQ(o.exit, 0);
    EXPECT_EQ(o.out,
              "rank,name,points,buchholz,sonneborn_berger,wins,played,free_rounds,withdrawn\r\n"
              "1,Cy,1,0,0,0,0,1,false\r\n2,Ann,0,0,0,0,0,0,false\r\n2,Ben,0,0,0,0,0,0,false\r\n");
    EXPECT_EQ(o.err,
              "vandrel-cli: 1 earlier round is text, which carries no results: its pairs count "
              "as not played (csv and json rounds carry results)\n");

    struct Usage {
        std::vector<std::string> arguments;
        // Only the middle of the message; the loop adds the program's name before it and the hint
        // about --help after it.
        std::string error;
    };
    // Each entry breaks one rule. 3,1,0 has three numbers instead of four, while 1,0.25,0,1 has
    // four but 0.25 is neither whole nor half; that one is refused without --standings too. In
    // koya,kyoa the first name is valid, so the message must name the second. The list of
    // tie-breaks and presets is spelled out, so adding one to the program means changing it here.
    const Usage usages[] = {
        {{"--standings"}, "--standings needs the earlier rounds: give them with --avoid FILE"},
        {{"--standings", "--avoid", text, "--points", "3,1,0"},
         "invalid points '3,1,0': expected W,D,L,F, four whole or half numbers such as 3,1,0,3"},
        {{"--standings", "--avoid", text, "--tiebreaks", "koya,kyoa"},
         "no tie-break 'kyoa': the tie-breaks are buchholz, buchholz-cut1, buchholz-median, "
         "sonneborn-berger, wins, direct-encounter, progressive, koya, omw, gw, ogw, sos, esos; "
         "the presets chess, cards, sos"},
        {{"--tiebreaks", "wins,wins", "--standings", "--avoid", text},
         "the tie-break 'wins' is named twice"},
        {{"--points", "1,0.25,0,1"},
         "invalid points '1,0.25,0,1': expected W,D,L,F, four whole or half numbers such as "
         "3,1,0,3"},
    };
    for (const Usage& usage : usages) {
        const CliOutcome refused = RunCli(usage.arguments);
        // 2 marks a usage error, apart from the 1 of a round that cannot be made from its input.
        // Standard output must stay empty, so that a script never takes part of a table for a
        // result.
        EXPECT_EQ(refused.exit, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, "vandrel-cli: " + usage.error +
                                   "\nTry 'vandrel-cli --help' for more information.\n");
    }
}

}  // namespace
}  // namespace vandrel::testing
