// The tie-breaks, worked by hand on small tourneys: every tie-break, every preset, free
// rounds, rounds sat out, a withdrawn player, and direct encounter between two and three
// tied players. tiebreaks_oracle.py checks the same definitions on random tourneys.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "formats.h"
#include "history.h"
#include "points.h"
#include "standings.h"

namespace vandrel::tourney {
namespace {

// A round as csv records "host,guest,result"; "name," is a free round. Players not named
// sit the round out.
std::string CsvRound(const std::vector<std::string>& records) {
    std::string text = "host,guest,needs_host,result\n";
    for (const std::string& record : records) {
        const std::size_t comma = record.find(',', record.find(',') + 1);
        text += comma == std::string::npos
                    ? record + ",false,\n"
                    : record.substr(0, comma) + ",false" + record.substr(comma) + "\n";
    }
    return text;
}

// Five players, three rounds, a free round each round:
//   1: A beats B, C draws D, E free;  2: A beats C, E beats D, B free;
//   3: A draws E, B beats D, C free.
// Points (1, 1/2, 0, 1): A 2.5, E 2.5, B 2, C 1.5, D 0.5. Opponents' points: A meets B 2,
// C 1.5, E 2.5; B meets A, D; C meets D, A; D meets C, E, B; E meets D, A.
const std::vector<std::string> kFive = {CsvRound({"A,B,host", "C,D,draw", "E,"}),
                                        CsvRound({"A,C,host", "D,E,guest", "B,"}),
                                        CsvRound({"A,E,draw", "B,D,host", "C,"})};

// Five players, four rounds, where B and E tie on 3 and E beat B but B met the stronger:
//   1: B beats A, C draws D, E free;  2: E beats B, A draws C, D free;
//   3: B beats C, E beats D, A free;  4: A beats D, C beats E, B free.
// Points: B 3, E 3, A 2.5, C 2, D 1.5.
const std::vector<std::string> kTwoTied = {
    CsvRound({"A,B,guest", "C,D,draw", "E,"}), CsvRound({"B,E,guest", "A,C,draw", "D,"}),
    CsvRound({"C,B,guest", "E,D,host", "A,"}), CsvRound({"D,A,guest", "E,C,guest", "B,"})};

// Six players, four rounds; B, D and E tie on 2.5 and have all met: B drew E and D, D beat
// E, so among them D scored 1.5, B 1, E 0.5.
//   1: F beats C, E draws B, D beats A;  2: D draws B, E beats C, A beats F;
//   3: C beats D, B draws A, E beats F;  4: C beats A, B beats F, D beats E.
// Points: B, D, E 2.5, C 2, A 1.5, F 1.
const std::vector<std::string> kThreeTied = {CsvRound({"C,F,guest", "E,B,draw", "A,D,guest"}),
                                             CsvRound({"D,B,draw", "C,E,guest", "F,A,guest"}),
                                             CsvRound({"D,C,guest", "B,A,draw", "E,F,host"}),
                                             CsvRound({"A,C,guest", "F,B,guest", "D,E,host"})};

struct Case {
    const char* name;
    const std::vector<std::string>* rounds;
    const char* tiebreaks;
    std::optional<const char*> points;  // absent: the preset's, else the usual
    std::optional<std::vector<std::string>> roster;
    std::vector<std::string> csv;  // the standings' csv, without its line ends
};

std::vector<std::string> CsvLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Players who sit rounds out and a late start: rounds 1 and 2 each leave two players out.
//   1: A beats B;  2: C beats D;  3: A draws C, B draws D.
const std::vector<std::string> kSitOuts = {CsvRound({"A,B,host"}), CsvRound({"C,D,host"}),
                                           CsvRound({"A,C,draw", "B,D,draw"})};

// A game without a result is no meeting: B, C and D tie on 1, and B never played D.
//   1: A beats B, C beats D;  2: B beats C, D beats A;  3: A beats C, B and D unplayed.
const std::vector<std::string> kNotAllMet = {CsvRound({"A,B,host", "C,D,host"}),
                                             CsvRound({"B,C,host", "D,A,host"}),
                                             CsvRound({"A,C,host", "B,D,"})};

const Case kCases[] = {
    {"the sums of points: Buchholz, its cuts, Sonneborn-Berger, wins, progressive, Koya "
     "(at least 1.5 of 3)",
     &kFive,
     "buchholz,buchholz-cut1,buchholz-median,sonneborn-berger,wins,progressive,koya",
     std::nullopt,
     std::nullopt,
     {"rank,name,points,buchholz,buchholz_cut1,buchholz_median,sonneborn_berger,wins,"
      "progressive,koya,played,free_rounds,withdrawn",
      "1,A,2.5,6,4.5,2,4.75,2,5.5,2.5,3,0,false", "2,E,2.5,3,2.5,0,1.75,1,5.5,0.5,2,1,false",
      "3,B,2,3,2.5,0,0.5,1,3,0,2,1,false", "4,C,1.5,3,2.5,0,0.25,0,2.5,0,2,1,false",
      "5,D,0.5,6,4.5,2,0.75,0,1.5,0.5,3,0,false"}},
    {"the percentages and averages: a free round is a round played for omw and sos and two "
     "games won for gw; D's 1/6 is raised to 0.33; D withdrawn still counts",
     &kFive,
     "omw,gw,ogw,sos,esos",
     std::nullopt,
     std::vector<std::string>{"A", "B", "C", "E"},
     {"rank,name,points,omw,gw,ogw,sos,esos,played,free_rounds,withdrawn",
      "1,A,2.5,0.6667,0.8333,0.6667,0.6667,0.5000,3,0,false",
      "2,E,2.5,0.5817,0.8333,0.5817,0.5000,0.6667,2,1,false",
      "3,B,2,0.5817,0.6667,0.5817,0.5000,0.6667,2,1,false",
      "4,C,1.5,0.5817,0.5000,0.5817,0.5000,0.6667,2,1,false",
      "5,D,0.5,0.6667,0.3300,0.6667,0.6667,0.5000,3,0,true"}},
    {"cards: omw, gw, ogw with a win 3 (A 7/9, B 6/9, C 4/9, D 1/9 raised to 0.33)",
     &kFive,
     "cards",
     std::nullopt,
     std::nullopt,
     {"rank,name,points,omw,gw,ogw,played,free_rounds,withdrawn",
      "1,A,7,0.6296,0.8333,0.6667,3,0,false", "2,E,7,0.5539,0.8333,0.5817,2,1,false",
      "3,B,6,0.5539,0.6667,0.5817,2,1,false", "4,C,4,0.5539,0.5000,0.5817,2,1,false",
      "5,D,1,0.6296,0.3300,0.6667,3,0,false"}},
    {"sos: strength of schedule, then its average over the opponents, with a win 3",
     &kFive,
     "sos",
     std::nullopt,
     std::nullopt,
     {"rank,name,points,sos,esos,played,free_rounds,withdrawn", "1,A,7,1.8889,1.3333,3,0,false",
      "2,E,7,1.3333,1.8889,2,1,false", "3,B,6,1.3333,1.8889,2,1,false",
      "4,C,4,1.3333,1.8889,2,1,false", "5,D,1,1.8889,1.3333,3,0,false"}},
    {"the points given win over the preset's",
     &kFive,
     "cards",
     "1,0.5,0,1",
     std::nullopt,
     {"rank,name,points,omw,gw,ogw,played,free_rounds,withdrawn",
      "1,A,2.5,0.6667,0.8333,0.6667,3,0,false", "2,E,2.5,0.5817,0.8333,0.5817,2,1,false",
      "3,B,2,0.5817,0.6667,0.5817,2,1,false", "4,C,1.5,0.5817,0.5000,0.5817,2,1,false",
      "5,D,0.5,0.6667,0.3300,0.6667,3,0,false"}},
    {"two tied who met: E beat B, though B's Buchholz is higher",
     &kTwoTied,
     "direct-encounter,buchholz",
     std::nullopt,
     std::nullopt,
     {"rank,name,points,direct_encounter,buchholz,played,free_rounds,withdrawn",
      "1,E,3,1,6.5,3,1,false", "2,B,3,0,7.5,3,1,false", "3,A,2.5,0,6.5,3,1,false",
      "4,C,2,0,10,4,0,false", "5,D,1.5,0,7.5,3,1,false"}},
    {"the usual order on the same tourney: Buchholz first puts B ahead",
     &kTwoTied,
     "buchholz,sonneborn-berger,wins",
     std::nullopt,
     std::nullopt,
     {"rank,name,points,buchholz,sonneborn_berger,wins,played,free_rounds,withdrawn",
      "1,B,3,7.5,4.5,2,3,1,false", "2,E,3,6.5,4.5,2,3,1,false", "3,A,2.5,6.5,2.5,1,3,1,false",
      "4,C,2,10,5,1,4,0,false", "5,D,1.5,7.5,1,0,3,1,false"}},
    {"chess: cut 1 separates B and E before direct encounter is reached",
     &kTwoTied,
     "chess",
     std::nullopt,
     std::nullopt,
     {"rank,name,points,buchholz_cut1,buchholz,sonneborn_berger,direct_encounter,wins,played,"
      "free_rounds,withdrawn",
      "1,B,3,5.5,7.5,4.5,0,2,3,1,false", "2,E,3,5,6.5,4.5,0,2,3,1,false",
      "3,A,2.5,5,6.5,2.5,0,1,3,1,false", "4,C,2,8.5,10,5,0,1,4,0,false",
      "5,D,1.5,5.5,7.5,1,0,0,3,1,false"}},
    {"three tied who all met: D 1.5, B 1, E 0.5 among them, against Buchholz's D, E, B",
     &kThreeTied,
     "direct-encounter,buchholz",
     std::nullopt,
     std::nullopt,
     {"rank,name,points,direct_encounter,buchholz,played,free_rounds,withdrawn",
      "1,D,2.5,1.5,8.5,4,0,false", "2,B,2.5,1,7.5,4,0,false", "3,E,2.5,0.5,8,4,0,false",
      "4,C,2,0,7.5,4,0,false", "5,A,1.5,0,8,4,0,false", "6,F,1,0,8.5,4,0,false"}},
    {"three tied who have not all met stay equal for Buchholz, then wins; B and D share",
     &kNotAllMet,
     "direct-encounter,buchholz,wins",
     std::nullopt,
     std::nullopt,
     {"rank,name,points,direct_encounter,buchholz,wins,played,free_rounds,withdrawn",
      "1,A,2,0,3,2,3,0,false", "2,C,1,0,4,1,3,0,false", "3,B,1,0,3,1,2,0,false",
      "3,D,1,0,3,1,2,0,false"}},
    {"rounds sat out earn nothing: progressive 1+1+1.5 for A, 0+1+1.5 for C; Koya counts the "
     "draw with the other 1.5",
     &kSitOuts,
     "progressive,koya",
     std::nullopt,
     std::nullopt,
     {"rank,name,points,progressive,koya,played,free_rounds,withdrawn", "1,A,1.5,3.5,0.5,2,0,false",
      "2,C,1.5,2.5,0.5,2,0,false", "3,B,0.5,0.5,0,2,0,false", "3,D,0.5,0.5,0,2,0,false"}},
};

TEST(Tiebreaks, WorkedByHand) {
    for (const Case& c : kCases) {
        History history;
        for (const std::string& round : *c.rounds) {
            ASSERT_EQ(ReadRounds(round, history), "") << c.name;
        }
        const ParsedTiebreaks parsed = ParseTiebreaks(c.tiebreaks);
        ASSERT_TRUE(parsed.choice) << c.name << ": " << parsed.error;
        const PointScheme points =
            c.points ? *ParsePointScheme(*c.points) : parsed.choice->points.value_or(PointScheme{});
        const std::optional<std::span<const std::string>> roster =
            c.roster ? std::optional<std::span<const std::string>>(*c.roster) : std::nullopt;
        StringSink csv;
        WriteStandings(Format::kCsv,
                       ComputeStandings(history, roster, points, parsed.choice->order), "\n", csv);
        EXPECT_EQ(CsvLines(csv.text), c.csv) << c.name;
    }
}

TEST(Tiebreaks, ShowTheirColumnsInEveryFormat) {
    History history;
    for (const std::string& round : kFive) {
        ASSERT_EQ(ReadRounds(round, history), "");
    }
    const Standings standings = ComputeStandings(history, std::nullopt, PointScheme{},
                                                 ParseTiebreaks("gw,koya").choice->order);
    StringSink text;
    WriteStandings(Format::kText, standings, "\n", text);
    EXPECT_EQ(text.text,
              "Rank  Name  Points      GW  Koya  Played  Free rounds\n"
              "   1  A        2.5  0.8333   2.5       3            0\n"
              "   2  E        2.5  0.8333   0.5       2            1\n"
              "   3  B          2  0.6667     0       2            1\n"
              "   4  C        1.5  0.5000     0       2            1\n"
              "   5  D        0.5  0.3300   0.5       3            0\n");
    StringSink json;
    WriteStandings(Format::kJson, standings, "\n", json);
    EXPECT_NE(json.text.find("{\"rank\": 1, \"name\": \"A\", \"points\": 2.5, \"gw\": 0.8333, "
                             "\"koya\": 2.5, \"played\": 3, \"free_rounds\": 0, \"withdrawn\": "
                             "false},"),
              std::string::npos)
        << json.text;
}

TEST(Tiebreaks, ListsAreReadOrRefusedWithTheReason) {
    const std::string known =
        "the tie-breaks are buchholz, buchholz-cut1, buchholz-median, sonneborn-berger, wins, "
        "direct-encounter, progressive, koya, omw, gw, ogw, sos, esos; the presets chess, "
        "cards, sos";
    struct ListCase {
        const char* text;
        std::string expected;  // the list read back, or the reason
    };
    const ListCase cases[] = {
        {"buchholz", "buchholz"},
        {"koya,gw,buchholz-median", "koya,gw,buchholz-median"},
        {"chess", "buchholz-cut1,buchholz,sonneborn-berger,direct-encounter,wins"},
        {"sos", "sos,esos"},
        {"esos,sos", "esos,sos"},
        {"", "an empty tie-break: " + known},
        {"buchholz,", "an empty tie-break: " + known},
        {"Buchholz", "no tie-break 'Buchholz': " + known},
        {"chess,wins", "no tie-break 'chess': " + known},
        {"wins, koya", "no tie-break ' koya': " + known},
        {"koya,gw,koya", "the tie-break 'koya' is named twice"},
    };
    for (const ListCase& c : cases) {
        const ParsedTiebreaks parsed = ParseTiebreaks(c.text);
        EXPECT_EQ(parsed.choice ? FormatTiebreaks(parsed.choice->order) : parsed.error, c.expected)
            << c.text;
        EXPECT_EQ(parsed.choice.has_value(), parsed.error.empty()) << c.text;
    }
}

}  // namespace
}  // namespace vandrel::tourney
