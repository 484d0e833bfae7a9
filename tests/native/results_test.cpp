// Results of earlier rounds and what follows from them: exact points, the readers and
// writers of results, the tourney file's versions, renames, and the standings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "formats.h"
#include "history.h"
#include "points.h"
#include "spelled_rounds.h"
#include "standings.h"

namespace vandrel::tourney {
namespace {

TEST(Points, ParsedAndWrittenExactly) {
    // An empty quarters marks a text that must be refused; written is then not looked at.
    struct Case {
        const char* text;
        std::optional<std::int64_t> quarters;
        const char* written;
    };
    // The written form drops trailing zeros, so 2.50 comes back as 2.5 and 3.0 as 3. The refused
    // texts cover a sign, a missing digit on either side of the point, an exponent, a leading
    // space and a number too large for 64 bits.
    const Case cases[] = {
        {"0", 0, "0"},       {"1", 4, "1"},         {"0.5", 2, "0.5"},
        {"2.50", 10, "2.5"}, {"3.0", 12, "3"},      {"1000000", 4000000, "1000000"},
        {"0.25", {}, ""},    {"0.05", {}, ""},      {"-1", {}, ""},
        {"1.", {}, ""},      {".5", {}, ""},        {"1e2", {}, ""},
        {" 1", {}, ""},      {"1000000.5", {}, ""}, {"99999999999999999999", {}, ""},
    };
    for (const Case& c : cases) {
        const std::optional<Points> points = ParseGamePoints(c.text);
        // A mismatch ends the test here, so below, where points holds a value, c.quarters holds
        // one too and may be dereferenced.
        ASSERT_EQ(points.has_value(), c.quarters.has_value()) << c.text;
        if (points) {
            EXPECT_EQ(points->Quarters(), *c.quarters) << c.text;
            EXPECT_EQ(Decimal(*points), c.written) << c.text;
        }
    }
    // Quarters and negative amounts cannot come from ParseGamePoints, but Decimal has to write
    // them: tie-breaks reach values such as 0.25.
    EXPECT_EQ(Decimal(Points::FromQuarters(5)), "1.25");
    EXPECT_EQ(Decimal(Points::FromQuarters(-3)), "-0.75");

    // The four fields are win, draw, loss and free round, in that order.
    EXPECT_EQ(ParsePointScheme("3,1,0,3"), (PointScheme{Points::Whole(3), Points::Whole(1),
                                                        Points::Whole(0), Points::Whole(3)}));
    EXPECT_EQ(FormatPointScheme(PointScheme{}), "1,0.5,0,1");
    // In turn: a field too few, one too many, an empty field, the wrong separator, nothing at all,
    // and a trailing comma, which counts as a fifth, empty field.
    for (const char* wrong : {"3,1,0", "3,1,0,3,3", "3,1,,3", "3;1;0;3", "", "3,1,0,3,"}) {
        EXPECT_FALSE(ParsePointScheme(wrong).has_value()) << wrong;
    }
}

// The one reading of a record whose pair needs no host. An empty guest makes it a free round.
TextReading Pair(const char* host, const char* guest, Result result) {
    return {host, guest, false, result};
}

// Results in csv (the column of today and the files of before it) and in json.
TEST(History, ReadsResults) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<TextRecord> records;
    };
    // Each inner list is one record with its readings; csv and json leave no doubt about names, so
    // each record here has just one. The spreadsheet case mixes the case of FALSE, Guest and DRAW
    // and ends its lines with a bare line feed, all of which must be accepted. In json a null
    // result and an absent one read alike, and the free round becomes the last record.
    const std::vector<Case> cases = {
        {"csv of three columns: no results",
         "host,guest,needs_host\r\nAnn,Bob,false\r\nCy,,false\r\n",
         {{Pair("Ann", "Bob", Result::kNone)}, {Pair("Cy", "", Result::kNone)}}},
        {"csv of four columns, as a spreadsheet may write it",
         "host,guest,needs_host,result\nAnn,Bob,false,host\nCy,Dee,FALSE,Guest\nEd,Flo,false,"
         "DRAW\nGil,Hal,true,\nIda,,false,\n",
         {{Pair("Ann", "Bob", Result::kHost)},
          {Pair("Cy", "Dee", Result::kGuest)},
          {Pair("Ed", "Flo", Result::kDraw)},
          {{"Gil", "Hal", true, Result::kNone}},
          {Pair("Ida", "", Result::kNone)}}},
        {"json: a word, null, absent",
         R"({"pairs": [{"host": "Ann", "guest": "Bob", "result": "guest"},
            {"host": "Cy", "guest": "Dee", "result": null}, {"host": "Ed", "guest": "Flo"}],
            "free_round": "Gil"})",
         {{Pair("Ann", "Bob", Result::kGuest)},
          {Pair("Cy", "Dee", Result::kNone)},
          {Pair("Ed", "Flo", Result::kNone)},
          {Pair("Gil", "", Result::kNone)}}},
    };
    for (const Case& c : cases) {
        // ReadRounds appends to the history it is given and returns an empty string on success, so
        // a fresh history per case is what makes the count of one round meaningful.
        History history;
        ASSERT_EQ(ReadRounds(c.text, history), "") << c.name;
        ASSERT_EQ(history.rounds.size(), 1U) << c.name;
        EXPECT_EQ(Spelled(history, 0), c.records) << c.name;
    }
}

// A refused text says what is wrong and adds nothing.
TEST(History, RefusesWhatIsNoResultTourneyOrRename) {
    struct Case {
        std::string text;
        const char* error;
    };
    // The tail of a tourney object, with its closing brace. Al plays in round 2, which the last
    // case below relies on: renaming Ben to Al before round 3 would make two players one.
    const std::string rounds3 =
        R"("rounds": [{"pairs": [{"host": "Ben", "guest": "Cy"}]}, {"pairs": [{"host": "Ben", "guest": "Al"}]}, {"pairs": []}]})";
    // Puts members between the roster and the rounds. A non-empty members must end with a comma
    // and a space, or the text is no longer valid json and fails for another reason than the one
    // under test.
    const auto v2 = [&](const std::string& members) {
        return R"({"format": "vandrel-tourney", "version": 2, "roster": ["Al", "Ben"], )" +
               members + rounds3;
    };
    const Case cases[] = {
        {"host,guest,needs_host,result\r\nAnn,Bob,false,win\r\n",
         "record 2: expected the result as host, guest, draw or empty"},
        {"host,guest,needs_host,result\r\nAnn,,false,host\r\n",
         "record 2: a free round has no result"},
        {"host,guest,needs_host,result\r\nAnn,Bob,false\r\n",
         "record 2: expected host,guest,needs_host,result (needs_host true or false)"},
        {"host,guest,needs_host\r\nAnn,Bob,false,host\r\n",
         "record 2: expected host,guest,needs_host (needs_host true or false)"},
        {R"({"pairs": [{"host": "Ann", "guest": "Bob", "result": 1}], "free_round": null})",
         "expected \"result\" as \"host\", \"guest\", \"draw\" or null"},
        {R"({"pairs": [{"host": "Ann", "guest": "Bob", "result": "won"}], "free_round": null})",
         "expected \"result\" as \"host\", \"guest\", \"draw\" or null"},
        {R"({"format": "vandrel-tourney", "version": 4, "roster": [], "rounds": []})",
         "a tourney file of a version this program does not know"},
        {v2(R"("points": {"win": 1, "draw": 0.25, "loss": 0, "free_round": 1}, )"),
         "expected \"points\" as {\"win\", \"draw\", \"loss\", \"free_round\"}, each a whole "
         "or half number from 0 to 1000000"},
        {v2(R"("points": {"win": 1, "draw": 0.5, "loss": 0}, )"),
         "expected \"points\" as {\"win\", \"draw\", \"loss\", \"free_round\"}, each a whole "
         "or half number from 0 to 1000000"},
        {v2(R"("renames": [{"from": "Ben", "to": "Benjamin", "before_round": 0}], )"),
         "expected \"renames\" as [{\"from\": \"...\", \"to\": \"...\", \"before_round\": "
         "N}...]"},
        {v2(R"("renames": [{"from": "Ben", "to": "Benjamin", "before_round": 1.5}], )"),
         "expected \"renames\" as [{\"from\": \"...\", \"to\": \"...\", \"before_round\": "
         "N}...]"},
        {v2(R"("renames": [{"from": "Ben", "to": "Ben", "before_round": 2}], )"),
         "the rename of \"Ben\" to \"Ben\" needs two different names"},
        {v2(R"("renames": [{"from": "Ben", "to": "Al", "before_round": 3}], )"),
         "the rename of \"Ben\" to \"Al\": \"Al\" already plays in round 2"},
    };
    for (const Case& c : cases) {
        History history;
        EXPECT_EQ(ReadRounds(c.text, history), c.error) << c.text;
        // In the rename cases the roster and the rounds are well formed and only the rename is
        // wrong, so a reader that stored each part as it went would leave something behind and
        // fail here.
        EXPECT_TRUE(history.rounds.empty() && history.roster.empty() && !history.points) << c.text;
    }
}

// Version 1 is read as it always was; version 2 adds a title, points and renames, which
// are applied to the rounds before them only, in the order listed.
TEST(History, ReadsBothVersionsOfTheTourneyFileAndAppliesRenames) {
    // Round 3 holds both a Benjamin and a Ben. That shows whether a rename stops at its round: Ben
    // to Benjamin before round 3 may touch rounds 1 and 2 but not the Ben who sits out in round 3.
    const std::string rounds =
        R"("rounds": [
          {"pairs": [{"host": "Ben", "guest": "Cy", "result": "draw"}], "free_round": "Al"},
          {"pairs": [{"host": "Al", "guest": "Ben"}], "free_round": "Cy"},
          {"pairs": [{"host": "Cy", "guest": "Benjamin"}], "free_round": "Ben"}]})";
    History v1;
    ASSERT_EQ(ReadRounds(R"({"format": "vandrel-tourney", "version": 1, "name": "ignored",
        "roster": ["Al", "Benjamin", "Cy*"], )" +
                             rounds,
                         v1),
              "");
    // The text does carry a name, but version 1 has no title, so it must not reach the history.
    EXPECT_EQ(v1.name, "");
    EXPECT_FALSE(v1.points.has_value());
    EXPECT_EQ(Spelled(v1, 0).at(0), TextRecord{Pair("Ben", "Cy", Result::kDraw)});

    // The order of the renames matters. The first turns Ben into Benjamin in rounds 1 and 2, the
    // second turns Benjamin into Benji in rounds 1 to 3, so all three rounds end up with Benji.
    // Applied the other way round, rounds 1 and 2 would stop at Benjamin.
    History v2;
    ASSERT_EQ(ReadRounds(R"({"format": "vandrel-tourney", "version": 2, "name": "Club night",
        "points": {"win": 3, "draw": 1, "loss": 0, "free_round": 1.5},
        "roster": ["Al", "Benji", "Cy*"],
        "renames": [{"from": "Ben", "to": "Benjamin", "before_round": 3},
                    {"from": "Benjamin", "to": "Benji", "before_round": 4}], )" +
                             rounds,
                         v2),
              "");
    EXPECT_EQ(v2.name, "Club night");
    // The free round's 1.5 points are 6 quarters.
    EXPECT_EQ(v2.points, (PointScheme{Points::Whole(3), Points::Whole(1), Points::Whole(0),
                                      Points::FromQuarters(6)}));
    ASSERT_EQ(v2.renames.size(), 2U);
    ASSERT_EQ(v2.rounds.size(), 3U);
    EXPECT_EQ(Spelled(v2, 0).at(0), TextRecord{Pair("Benji", "Cy", Result::kDraw)});
    EXPECT_EQ(Spelled(v2, 1).at(0), TextRecord{Pair("Al", "Benji", Result::kNone)});
    EXPECT_EQ(Spelled(v2, 2).at(0), TextRecord{Pair("Cy", "Benji", Result::kNone)});
    // "Ben" of round 3 is no one renamed: the renames end before it.
    EXPECT_EQ(Spelled(v2, 2).at(1), TextRecord{Pair("Ben", "", Result::kNone)});

    // The operation a front end calls: the roster's entry follows, its marker kept.
    History renamed = v1;
    // Before round 3 means rounds 1 and 2. Spelled counts from 0, so its index 1 is round 2, where
    // Cy's free round becomes Cyril's, and index 2 is round 3, which keeps Cy.
    EXPECT_EQ(RenamePlayer(renamed, {"Cy", "Cyril", 3}), "");
    EXPECT_EQ(renamed.roster, (std::vector<std::string>{"Al", "Benjamin", "Cyril*"}));
    EXPECT_EQ(Spelled(renamed, 1).at(1), TextRecord{Pair("Cyril", "", Result::kNone)});
    EXPECT_EQ(Spelled(renamed, 2).at(0), TextRecord{Pair("Cy", "Benjamin", Result::kNone)});
    EXPECT_EQ(renamed.renames, (std::vector<Rename>{{"Cy", "Cyril", 3}}));
    // Cyril is found in round 1 only because the rename above has already rewritten that round.
    EXPECT_EQ(RenamePlayer(renamed, {"Al", "Cyril", 3}),
              "the rename of \"Al\" to \"Cyril\": \"Cyril\" already plays in round 1");
    // After the rename no Cy is left in rounds 1 and 2, so it is the recorded rename, not a clash
    // of players, that refuses the old name.
    EXPECT_EQ(RenamePlayer(renamed, {"Al", "Cy", 3}),
              "the rename of \"Al\" to \"Cy\": \"Cy\" was renamed to \"Cyril\" before");
    EXPECT_EQ(Spelled(renamed, 0).at(1), TextRecord{Pair("Al", "", Result::kNone)});
    // A name that is in the tourney nowhere is no player to rename: nothing changes.
    EXPECT_EQ(RenamePlayer(renamed, {"Zed", "Zack", 3}),
              "the rename of \"Zed\" to \"Zack\": \"Zed\" is not a player of the tourney");
    EXPECT_EQ(renamed.renames, (std::vector<Rename>{{"Cy", "Cyril", 3}}));
}

// Results go out in csv and json as they came in; a round just drawn has none, and csv
// still writes the empty column for the organiser to fill.
TEST(Formats, WriteResults) {
    Pairings round({{"Ann", "Bob", false}, {"Cy", "Dee", true}, {"Ed", "Flo", false}}, "Gil", 7, 7);
    StringSink fresh;
    WriteRound(Format::kCsv, round, "\n", fresh);
    // Csv records end in a carriage return and line feed although a bare line feed is passed in.
    // The free round is written as a record with an empty guest.
    EXPECT_EQ(fresh.text,
              "host,guest,needs_host,result\r\nAnn,Bob,false,\r\nCy,Dee,true,\r\nEd,Flo,"
              "false,\r\nGil,,false,\r\n");
    // One result for each pair, in the order of the pairs; the free round takes none.
    round.SetResults({Result::kHost, Result::kNone, Result::kDraw});
    StringSink csv;
    WriteRound(Format::kCsv, round, "\n", csv);
    EXPECT_EQ(csv.text,
              "host,guest,needs_host,result\r\nAnn,Bob,false,host\r\nCy,Dee,true,\r\nEd,Flo,"
              "false,draw\r\nGil,,false,\r\n");
    StringSink json;
    WriteRound(Format::kJson, round, "\n", json);
    EXPECT_NE(json.text.find(
                  R"({"host": "Ann", "guest": "Bob", "needs_host": false, "result": "host"},)"),
              std::string::npos)
        << json.text;
    // Json leaves the result member out when there is none, where csv keeps an empty column. The
    // closing brace right after true is what proves it.
    EXPECT_NE(json.text.find(R"({"host": "Cy", "guest": "Dee", "needs_host": true},)"),
              std::string::npos)
        << json.text;
    // Reading the written text back must give the same result from either format.
    for (const StringSink* written : {&csv, &json}) {
        History history;
        ASSERT_EQ(ReadRounds(written->text, history), "");
        EXPECT_EQ(Spelled(history, 0).at(2), TextRecord{Pair("Ed", "Flo", Result::kDraw)});
    }
}

// --- Standings, worked by hand.

// A round as csv records "host,guest,result" (nobody needs a host); "name," is a free round.
std::string CsvRound(const std::vector<std::string>& records) {
    // The needs_host column goes in before the second comma: "A,B,host" becomes "A,B,false,host"
    // and "A,C," becomes "A,C,false,". "E," has no second comma, so the whole record is kept and
    // becomes "E,,false,", a free round. Each record needs at least one comma, and names must not
    // contain any, since nothing is quoted.
    std::string text = "host,guest,needs_host,result\n";
    for (const std::string& record : records) {
        const std::size_t comma = record.find(',', record.find(',') + 1);
        text += comma == std::string::npos
                    ? record + ",false,\n"
                    : record.substr(0, comma) + ",false" + record.substr(comma) + "\n";
    }
    return text;
}

// "rank name points buchholz sonneborn-berger wins played free", "W" after a withdrawn one.
std::vector<std::string> Rows(const Standings& standings) {
    // The first two tie-breaks are in quarters, like points, and are written as decimals; the
    // third is a plain count of wins.
    std::vector<std::string> rows;
    for (const Standing& row : standings.rows) {
        const PlayerScore& s = row.score;
        rows.push_back(std::to_string(row.rank) + " " + row.name + " " + Decimal(s.points) + " " +
                       Decimal(Points::FromQuarters(row.tiebreaks.at(0))) + " " +
                       Decimal(Points::FromQuarters(row.tiebreaks.at(1))) + " " +
                       std::to_string(row.tiebreaks.at(2)) + " " + std::to_string(s.played) + " " +
                       std::to_string(s.freeRounds) + (row.withdrawn ? " W" : ""));
    }
    return rows;
}

// Buchholz adds up the opponents' points; Sonneborn-Berger adds those of beaten opponents and half
// those of drawn ones. In the first case A has 2 points and met B with 1 and C with 0.5, so both
// come to 1.5. C drew with D, who has 0.5, and lost to A: Buchholz 0.5 + 2 = 2.5, Sonneborn-Berger
// 0.25. E's free round gives a point but no opponent, so E's Buchholz is D's 0.5 alone.
TEST(Standings, WorkedByHand) {
    // A beats B, C draws D, E sits out; A beats C, E beats D, B sits out.
    const std::vector<std::string> drawAndFreeRounds = {CsvRound({"A,B,host", "C,D,draw", "E,"}),
                                                        CsvRound({"A,C,host", "D,E,guest", "B,"})};
    // Without a roster the players are those found in the rounds and no one counts as withdrawn.
    struct Case {
        const char* name;
        std::vector<std::string> rounds;
        std::optional<std::vector<std::string>> roster;
        PointScheme points;
        std::vector<std::string> rows;
    };
    // Under 3,1,0,3 a draw still counts half the opponent's points in Sonneborn-Berger, not the
    // scheme's one point in three: C gets 0.5 from D's 1. In the withdrawn case D is not on the
    // roster, yet keeps the first rank. A against C has no result, so it adds neither a game
    // played nor an opponent: C's Buchholz is D's 1.5 without A's 1. The roster's lone star and
    // empty entry give no row, while E, who never played, gets one of zeros.
    const Case cases[] = {
        {"a draw, free rounds that add nothing to the tie-breaks, a shared rank",
         drawAndFreeRounds,
         std::nullopt,
         {},
         {"1 A 2 1.5 1.5 2 2 0", "2 E 2 0.5 0.5 1 1 1", "3 B 1 2 0 0 1 1", "4 C 0.5 2.5 0.25 0 2 0",
          "4 D 0.5 2.5 0.25 0 2 0"}},
        {"the same with 3,1,0,3",
         drawAndFreeRounds,
         std::nullopt,
         *ParsePointScheme("3,1,0,3"),
         {"1 A 6 4 4 2 2 0", "2 E 6 1 1 1 1 1", "3 B 3 6 0 0 1 1", "4 C 1 7 0.5 0 2 0",
          "4 D 1 7 0.5 0 2 0"}},
        {"ranks 1, 2, 2, 4",
         {CsvRound({"A,B,host", "C,D,host"}), CsvRound({"C,A,guest", "B,D,host"})},
         std::nullopt,
         {},
         {"1 A 2 2 2 2 2 0", "2 B 1 2 0 1 2 0", "2 C 1 2 0 1 2 0", "4 D 0 2 0 0 2 0"}},
        {"a withdrawn player, a pair without a result, a roster player who never played",
         {CsvRound({"A,B,host", "C,D,draw"}), CsvRound({"A,C,", "B,D,guest"})},
         std::vector<std::string>{"A", "B*", "C", "*", "", "E*"},
         {},
         {"1 D 1.5 0.5 0.25 1 2 0 W", "2 A 1 0 0 1 1 0", "3 C 0.5 1.5 0.75 0 1 0",
          "4 B 0 2.5 0 0 2 0", "5 E 0 0 0 0 0 0"}},
        {"text rounds carry no results; their free rounds count",
         {"A vs. B\nC gets a free round.\n"},
         std::nullopt,
         {},
         {"1 C 1 0 0 0 0 1", "2 A 0 0 0 0 0 0", "2 B 0 0 0 0 0 0"}},
    };
    for (const Case& c : cases) {
        History history;
        // The rounds go into one history in turn, since the standings are worked out over all of
        // them.
        for (const std::string& round : c.rounds) {
            ASSERT_EQ(ReadRounds(round, history), "") << c.name;
        }
        // The span only views the strings of c.roster, which outlive the call because cases lasts
        // for the whole test.
        const std::optional<std::span<const std::string>> roster =
            c.roster ? std::optional<std::span<const std::string>>(*c.roster) : std::nullopt;
        EXPECT_EQ(Rows(ComputeStandings(history, roster, c.points)), c.rows) << c.name;
    }
}

TEST(Standings, WrittenInEveryFormat) {
    History history;
    // The names are chosen to strain the writers: one has a character outside ASCII, given here as
    // a json escape, the other a comma. Li, Bo is missing from the roster below and so counts as
    // withdrawn.
    ASSERT_EQ(ReadRounds(R"({"pairs": [{"host": "Zo\u00eb", "guest": "Li, Bo", "result": "draw"}],
                            "free_round": "Al"})",
                         history),
              "");
    const std::vector<std::string> roster = {"Zo\xC3\xAB", "Al*"};
    const Standings standings = ComputeStandings(history, roster, PointScheme{});
    StringSink text;
    WriteStandings(Format::kText, standings, "\n", text);
    // Columns are padded by characters, not bytes: the last name takes four bytes but three
    // places, so its points still line up. The withdrawn mark is part of the name's column and
    // widens it for every row.
    EXPECT_EQ(
        text.text,
        "Rank  Name                Points  Buchholz  Sonneborn-Berger  Wins  Played  Free rounds\n"
        "   1  Al                       1         0                 0     0       0            1\n"
        "   2  Li, Bo (withdrawn)     0.5       0.5              0.25     0       1            0\n"
        "   2  Zo\xC3\xAB                    0.5       0.5              0.25     0       1         "
        " "
        "  0\n");
    StringSink csv;
    WriteStandings(Format::kCsv, standings, "\n", csv);
    // The name with a comma must be quoted to stay one field. Withdrawal has a column of its own
    // here, so the name stays bare.
    EXPECT_EQ(csv.text,
              "rank,name,points,buchholz,sonneborn_berger,wins,played,free_rounds,withdrawn\r\n"
              "1,Al,1,0,0,0,0,1,false\r\n"
              "2,\"Li, Bo\",0.5,0.5,0.25,0,1,0,true\r\n"
              "2,Zo\xC3\xAB,0.5,0.5,0.25,0,1,0,false\r\n");
    StringSink json;
    WriteStandings(Format::kJson, standings, "\n", json);
    // Json also states the point scheme the standings were worked out with, and writes the name as
    // UTF-8 rather than as the escape it was read from.
    EXPECT_EQ(json.text,
              "{\n"
              "  \"points\": {\"win\": 1, \"draw\": 0.5, \"loss\": 0, \"free_round\": 1},\n"
              "  \"standings\": [\n"
              "    {\"rank\": 1, \"name\": \"Al\", \"points\": 1, \"buchholz\": 0, "
              "\"sonneborn_berger\": 0, \"wins\": 0, \"played\": 0, \"free_rounds\": 1, "
              "\"withdrawn\": false},\n"
              "    {\"rank\": 2, \"name\": \"Li, Bo\", \"points\": 0.5, \"buchholz\": 0.5, "
              "\"sonneborn_berger\": 0.25, \"wins\": 0, \"played\": 1, \"free_rounds\": 0, "
              "\"withdrawn\": true},\n"
              "    {\"rank\": 2, \"name\": \"Zo\xC3\xAB\", \"points\": 0.5, \"buchholz\": 0.5, "
              "\"sonneborn_berger\": 0.25, \"wins\": 0, \"played\": 1, \"free_rounds\": 0, "
              "\"withdrawn\": false}\n"
              "  ]\n"
              "}\n");
}

}  // namespace
}  // namespace vandrel::tourney
