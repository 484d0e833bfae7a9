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

namespace {

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

namespace vandrel::testing {
namespace {

std::pair<std::string, std::string> Unordered(const std::string& a, const std::string& b) {
    return a < b ? std::pair(a, b) : std::pair(b, a);
}

// A round as the csv format prints it, read back. Names here hold no comma or quote.
struct PrintedRound {
    std::vector<EnginePair> pairs;
    std::string freeRound;
};

PrintedRound ReadCsvRound(const std::string& csv) {
    PrintedRound round;
    std::size_t at = csv.find("\r\n") + 2;  // past the header
    for (std::size_t end = csv.find("\r\n", at); end != std::string::npos;
         at = end + 2, end = csv.find("\r\n", at)) {
        const std::string record = csv.substr(at, end - at);
        const std::size_t first = record.find(',');
        const std::size_t second = record.find(',', first + 1);
        const std::string host = record.substr(0, first);
        const std::string guest = record.substr(first + 1, second - first - 1);
        if (guest.empty()) {
            round.freeRound = host;
        } else {
            const std::size_t third = record.find(',', second + 1);
            round.pairs.push_back(
                {host, guest, record.substr(second + 1, third - second - 1) == "true"});
        }
    }
    return round;
}

const std::string kTwelve =
    "Anna\nBen*\nCleo\nDan*\nEve\nFinn\nGreta*\nHal\nInes\nJonas*\nKira\nLars\n";
const std::string kEleven = "Anna\nBen*\nCleo\nDan*\nEve\nFinn\nGreta*\nHal\nInes\nJonas*\nKira\n";
// Three hosts among nine: a pair of two who cannot host in every round.
const std::string kNineFewHosts = "Anna\nBen*\nCleo\nDan*\nEve*\nFinn*\nGreta*\nHal\nInes*\n";

// Rounds built one after the other, each after every earlier one, in the formats given.
struct Rounds {
    const char* name;
    std::string roster;
    std::vector<std::string> formats;  // one per round
    std::uint32_t seed;
    std::size_t needHostPairs;  // in every round: the fewest that the roster allows
};

class LaterRounds : public ::testing::TestWithParam<Rounds> {};

// No pair meets twice, free rounds go round, the pairs that need a host are as few as in
// round 1 and come last, and the printed seed, with the same earlier rounds, repeats the
// round in every format.
TEST_P(LaterRounds, PairNobodyTwiceAndShareOutFreeRounds) {
    const Rounds& rounds = GetParam();
    std::vector<std::string> avoid;
    std::set<std::pair<std::string, std::string>> met;
    std::map<std::string, int> freeRounds;
    for (std::size_t round = 0; round < rounds.formats.size(); ++round) {
        const std::string number = "round " + std::to_string(round + 1);
        std::vector<std::string> arguments = avoid;
        arguments.insert(arguments.end(), {"--format", rounds.formats[round]});
        const CliOutcome o =
            RunCli(arguments + std::vector<std::string>{"--seed", std::to_string(rounds.seed)},
                   rounds.roster);
        ASSERT_EQ(o.exit, 0) << number << ": " << o.err;
        ASSERT_EQ(o.err, "seed: " + std::to_string(rounds.seed) + "\n") << number;

        const CliOutcome csv = RunCli(avoid + std::vector<std::string>{"--format", "csv", "--seed",
                                                                       std::to_string(rounds.seed)},
                                      rounds.roster);
        const PrintedRound printed = ReadCsvRound(csv.out);
        std::size_t needHost = 0;
        for (std::size_t k = 0; k < printed.pairs.size(); ++k) {
            const EnginePair& pair = printed.pairs[k];
            EXPECT_TRUE(met.insert(Unordered(pair.host, pair.guest)).second)
                << number << " pairs " << pair.host << " and " << pair.guest << " again";
            EXPECT_EQ(pair.needsHost, k >= printed.pairs.size() - rounds.needHostPairs)
                << number << ": the pairs that need a host come last";
            needHost += pair.needsHost ? 1 : 0;
        }
        EXPECT_EQ(needHost, rounds.needHostPairs) << number;
        if (!printed.freeRound.empty()) {
            EXPECT_EQ(freeRounds[printed.freeRound]++, 0)
                << number << ": a second free round for " << printed.freeRound;
        }
        avoid.insert(avoid.end(), {"--avoid", WriteFile("round." + rounds.formats[round], o.out)});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Avoid, LaterRounds,
    ::testing::Values(Rounds{"twelve_text", kTwelve, {"text", "text", "text", "text"}, 1, 0},
                      Rounds{"twelve_csv", kTwelve, {"csv", "csv", "csv"}, 2, 0},
                      Rounds{"twelve_json", kTwelve, {"json", "json", "json"}, 3, 0},
                      Rounds{"twelve_mixed", kTwelve, {"json", "text", "csv", "text"}, 4, 0},
                      Rounds{"eleven_free_rounds", kEleven, {"text", "csv", "json", "text"}, 5, 0},
                      Rounds{
                          "nine_few_hosts", kNineFewHosts, {"csv", "text", "json", "csv"}, 6, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Players who left are no longer anyone's concern, and the organiser hears how many names
// were left out, or that none of the earlier rounds' names is on the roster at all. A text
// line that reads several ways counts only the names that every reading holds: "Xia" may
// be the start of a player named "Xia (need a host)".
TEST(Avoid, NamesNotOnTheRosterAreLeftOutAndCounted) {
    const std::string gone =
        WriteFile("gone.txt", "Zed vs. Anna\nYan vs. Xia (need a host)\nWu gets a free round.\n");
    const std::string roster = "Anna\nBob*\nCleo\nDan*\nEve";
    const CliOutcome o = RunCli({"--seed", "0", "--avoid", gone, "--format", "csv"}, roster);
    EXPECT_EQ(o.exit, 0);
    EXPECT_EQ(o.err,
              "vandrel-cli: 3 names of the earlier rounds are not on the roster and were left "
              "out: \"Zed\", \"Yan\", \"Wu\"\nseed: 0\n");
    const PrintedRound round = ReadCsvRound(o.out);
    EXPECT_EQ(round.pairs.size(), 2U);
    EXPECT_FALSE(round.freeRound.empty());

    // Each name counts once, however many records and rounds hold it; five are named.
    const std::string first = WriteFile("many1.txt", "N1 vs. N2\nN3 vs. Anna\nN4 vs. N5\n");
    const std::string second =
        WriteFile("many2.txt", "N6 vs. N1\nN7 vs. N2\nN3 gets a free round.\n");
    EXPECT_EQ(RunCli({"--seed", "0", "--avoid", first, "--avoid", second}, roster).err,
              "vandrel-cli: 7 names of the earlier rounds are not on the roster and were left "
              "out: \"N1\", \"N2\", \"N3\", \"N4\", \"N5\", and 2 more\nseed: 0\n");

    const std::string strangers = WriteFile("strangers.txt", "Zed vs. Yan\n");
    EXPECT_EQ(RunCli({"--seed", "0", "--avoid", strangers}, roster).err,
              "vandrel-cli: no name of the earlier rounds is on the roster: is it the same "
              "tourney?\nseed: 0\n");
}

// Four players who can all host have met every other one: refused with what the best round
// would repeat, and nothing written; allowed, that round is taken and its repeats named.
TEST(Avoid, NoRoundLeftIsRefusedUnlessRepeatsAreAllowed) {
    const std::vector<std::string> earlier = {
        "--avoid", WriteFile("r1.txt", "A vs. B\r\nC vs. D\r\n"),
        "--avoid", WriteFile("r2.txt", "A vs. C\r\nB vs. D\r\n"),
        "--avoid", WriteFile("r3.txt", "A vs. D\r\nB vs. C\r\n")};
    const std::string target = WriteFile("kept.csv", "old\n");
    const CliOutcome o = RunCli(
        std::vector<std::string>{"--seed", "4294967295", "-o", target, "--format", "csv"} + earlier,
        "A\nB\nC\nD\n");
    EXPECT_EQ(o.exit, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err,
              "vandrel-cli: no draw avoids every earlier pairing and free round: the best draw "
              "would repeat 2 pairs (--allow-repeats takes it); pairs that need a host would not "
              "avoid every repeat either (--allow-need-host)\n");
    EXPECT_EQ(ReadFile(target), "old\n");

    const CliOutcome allowed = RunCli(
        std::vector<std::string>{"--seed", "7", "--allow-repeats"} + earlier, "A\nB\nC\nD\n");
    EXPECT_EQ(allowed.exit, 0);
    EXPECT_EQ(allowed.err.rfind("vandrel-cli: no draw avoids every earlier pairing and free "
                                "round: this one repeats 2 pairs (",
                                0),
              0U)
        << allowed.err;
    EXPECT_TRUE(allowed.err.ends_with(")\nseed: 7\n")) << allowed.err;
}

// Six hosts and six players who cannot host, after six rounds in which every host met every
// one of those: no round keeps the fewest pairs that need a host (none) without a repeat. The
// refusal names both ways out; --allow-need-host takes three pairs of hosts and three pairs
// that need a host, nothing repeated.
TEST(Avoid, PairsThatNeedAHostInsteadOfRepeats) {
    const auto name = [](char kind, int i) {
        std::string text(1, kind);
        text += std::to_string(i);  // not "H" + ...: GCC 12 warns wrongly about that
        return text;
    };
    std::string roster;
    for (int i = 1; i <= 6; ++i) {
        roster += name('H', i) + "\n" + name('N', i) + "*\n";
    }
    std::string earlier;              // every pair of the six rounds
    std::vector<std::string> rounds;  // --avoid and a file, for each of them
    for (int round = 0; round < 6; ++round) {
        std::string lines;
        for (int i = 0; i < 6; ++i) {
            lines += name('H', i + 1) + " vs. " + name('N', (i + round) % 6 + 1) + "\n";
        }
        earlier += lines;
        rounds.push_back("--avoid");
        rounds.push_back(WriteFile("round.txt", lines));
    }
    const CliOutcome refused = RunCli(std::vector<std::string>{"--seed", "3"} + rounds, roster);
    EXPECT_EQ(refused.exit, 1);
    EXPECT_EQ(refused.err,
              "vandrel-cli: no draw avoids every earlier pairing and free round: the best draw "
              "would repeat 6 pairs (--allow-repeats takes it); one with 3 more pairs that need "
              "a host repeats nothing (--allow-need-host takes it)\n");

    const CliOutcome allowed =
        RunCli(std::vector<std::string>{"--seed", "3", "--allow-need-host"} + rounds, roster);
    EXPECT_EQ(allowed.exit, 0);
    EXPECT_EQ(allowed.err,
              "vandrel-cli: no draw avoids every earlier pairing and free round with the fewest "
              "pairs that need a host: this one has 3 more pairs that need a host\nseed: 3\n");
    std::set<std::pair<std::string, std::string>> met;
    for (std::size_t at = 0, end = 0; (end = earlier.find('\n', at)) != std::string::npos;
         at = end + 1) {
        const std::string line = earlier.substr(at, end - at);
        const std::size_t vs = line.find(" vs. ");
        met.insert(Unordered(line.substr(0, vs), line.substr(vs + 5)));
    }
    int needHost = 0;
    int hostPairs = 0;
    for (std::size_t at = 0, end = 0; (end = allowed.out.find('\n', at)) != std::string::npos;
         at = end + 1) {
        std::string line = allowed.out.substr(at, end - at);
        const std::string flag = " (need a host)";
        const bool flagged = line.ends_with(flag);
        line.resize(line.size() - (flagged ? flag.size() : 0));
        const std::size_t vs = line.find(" vs. ");
        const std::string host = line.substr(0, vs);
        const std::string guest = line.substr(vs + 5);
        EXPECT_FALSE(met.contains(Unordered(host, guest))) << line;
        EXPECT_EQ(host[0], guest[0]) << line;  // the hosts among themselves, the rest too
        needHost += flagged ? 1 : 0;
        hostPairs += host[0] == 'H' ? 1 : 0;
    }
    EXPECT_EQ(needHost, 3);
    EXPECT_EQ(hostPairs, 3);
}

// A text line whose names hold " vs. " can be read in more than one way: every reading
// that names two players of the roster is avoided.
TEST(Avoid, TextLinesAreReadEveryWayThatNamesPlayers) {
    const std::string roster = "Tom\nJerry vs. Ann\nTom vs. Jerry\nAnn\n";
    const std::string earlier = WriteFile("ambiguous.txt", "Tom vs. Jerry vs. Ann\n");
    for (std::uint32_t seed = 0; seed < 12; ++seed) {
        const CliOutcome o =
            RunCli({"--seed", std::to_string(seed), "--avoid", earlier, "--format", "csv"}, roster);
        ASSERT_EQ(o.exit, 0) << o.err;
        for (const EnginePair& pair : ReadCsvRound(o.out).pairs) {
            const auto met = Unordered(pair.host, pair.guest);
            EXPECT_NE(met, Unordered("Tom", "Jerry vs. Ann"));
            EXPECT_NE(met, Unordered("Tom vs. Jerry", "Ann"));
        }
    }
}

// A tourney file holds the rounds as the json format prints them: the next round after it
// is the round after those rounds given one file each.
TEST(Avoid, ATourneyFileCarriesEveryRound) {
    const std::string roster = "Anna\nBen*\nCleo\nDan*\nEve\nFinn\nGreta*\n";
    const CliOutcome first = RunCli({"--seed", "1", "--format", "json"}, roster);
    const std::string round1 = WriteFile("r1.json", first.out);
    const CliOutcome second =
        RunCli({"--seed", "2", "--format", "json", "--avoid", round1}, roster);
    const std::string round2 = WriteFile("r2.json", second.out);
    const std::string tourney =
        WriteFile("tourney.json",
                  "{\"format\": \"vandrel-tourney\", \"version\": 1,\n \"roster\": "
                  "[\"Anna\", \"Ben*\", \"Cleo\", \"Dan*\", \"Eve\", \"Finn\", \"Greta*\"],\n "
                  "\"rounds\": [\n" +
                      first.out + ",\n" + second.out + "]}\n");
    const CliOutcome fromFiles =
        RunCli({"--seed", "3", "--avoid", round1, "--avoid", round2}, roster);
    const CliOutcome fromTourney = RunCli({"--seed", "3", "--avoid", tourney}, roster);
    EXPECT_EQ(fromTourney.exit, 0) << fromTourney.err;
    EXPECT_EQ(fromTourney.out, fromFiles.out);
}

// Round 3 of a tourney, byte for byte: the same on every platform that runs this test
// (vandrel-cli, and vandrel-cli.exe under Wine) and in the page, whose tests compare it
// with vandrel-cli.
TEST(Avoid, ALaterRoundIsTheSameBytesEverywhere) {
    const std::string roster =
        "Anna\nBen*\nCleo\nDan*\nEve\nFinn\nGreta*\nHal\nInes\nJonas*\nKira\nLars\nMo\n";
    const std::string round1 = WriteFile("round1.json", R"({
  "seed": 3,
  "roster_size": 13,
  "pairs": [
    {"host": "Lars", "guest": "Greta", "needs_host": false},
    {"host": "Kira", "guest": "Ben", "needs_host": false},
    {"host": "Eve", "guest": "Dan", "needs_host": false},
    {"host": "Finn", "guest": "Jonas", "needs_host": false},
    {"host": "Anna", "guest": "Ines", "needs_host": false},
    {"host": "Mo", "guest": "Hal", "needs_host": false}
  ],
  "free_round": "Cleo"
}
)");
    const std::string round2 =
        WriteFile("round2.txt",
                  "Cleo vs. Lars\nKira vs. Greta\nMo vs. Jonas\nHal vs. "
                  "Dan\nInes vs. Finn\nAnna vs. Ben\nEve gets a free round.\n");
    const CliOutcome o =
        RunCli({"--seed", "5", "--format", "csv", "--avoid", round1, "--avoid", round2}, roster);
    EXPECT_EQ(o.exit, 0) << o.err;
    EXPECT_EQ(o.out,
              "host,guest,needs_host,result\r\nHal,Eve,false,\r\nCleo,Ben,false,\r\nFinn,Mo,"
              "false,\r\nAnna,Greta,false,\r\nLars,Dan,false,\r\nKira,Jonas,false,\r\nInes,,"
              "false,\r\n");
}

// Standard input cannot hold both the players and an earlier round.
TEST(Avoid, StandardInputForBothIsAUsageError) {
    const CliOutcome o = RunCli({"--avoid", "-"}, "Anna\nBob\n");
    EXPECT_EQ(o.exit, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err,
              "vandrel-cli: --avoid - and the players both read standard input: name the "
              "players' file, or the earlier round's\nTry 'vandrel-cli --help' for more "
              "information.\n");
}

// The same round given twice would count twice (its free round, its hosting): refused,
// naming both places, as is standard input named twice.
TEST(Avoid, TheSameRoundTwiceIsRefusedNamingBoth) {
    const std::string round =
        "{\"seed\": 7, \"roster_size\": 2, \"pairs\": [{\"host\": \"Anna\", \"guest\": "
        "\"Bob\", \"needs_host\": false}], \"free_round\": null}";
    const std::string text = WriteFile("same.txt", "Anna vs. Bob\n");
    const std::string json = WriteFile("same.json", round);
    const std::string copy = WriteFile("copy.json", round);
    const std::string tourney =
        WriteFile("twice.json",
                  "{\"format\": \"vandrel-tourney\", \"version\": 1, \"roster\": [], "
                  "\"rounds\": [" +
                      round + ", " + round + "]}");
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"--avoid", text, "--avoid", text},
         "vandrel-cli: --avoid names the same file twice ('" + text + "' and '" + text +
             "'): each earlier round counts once\n"},
        {{"--avoid", json, "--avoid", copy},
         "vandrel-cli: '" + copy + "' does not hold earlier pairings: '" + copy + "' is '" + json +
             "' again (the same seed and pairs): each round counts once\n"},
        {{"--avoid", tourney},
         "vandrel-cli: '" + tourney + "' does not hold earlier pairings: round 2 of '" + tourney +
             "' is round 1 of '" + tourney +
             "' again (the same seed and pairs): each round counts once\n"},
        {{"--avoid", "-", "--avoid", "-", text},
         "vandrel-cli: --avoid - is given twice: standard input holds one text\nTry "
         "'vandrel-cli --help' for more information.\n"},
    };
    for (const Case& c : cases) {
        const CliOutcome o =
            RunCli(std::vector<std::string>{"--seed", "1"} + c.arguments, "Anna vs. Bob\n");
        EXPECT_EQ(o.exit, 2) << c.err;
        EXPECT_EQ(o.out, "") << c.err;
        EXPECT_EQ(o.err, c.err);
    }
    // The same pairs under another seed are a later round, as when only repeats are left.
    std::string laterRound = round;
    laterRound[9] = '8';
    const CliOutcome o =
        RunCli({"--seed", "1", "--allow-repeats", "--avoid", json, "--avoid",
                WriteFile("later.json", laterRound), WriteFile("two.txt", "Anna\nBob\n")});
    EXPECT_EQ(o.exit, 0) << o.err;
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
                   "record 2: expected host,guest,needs_host (needs_host true or false)"},
        BadEarlier{"csv_open_quote", "host,guest,needs_host\r\n\"Anna,Bob,false\r\n",
                   "record 2: a quoted field without its closing quote"},
        BadEarlier{"json_syntax", "{\"pairs\": [}", "not JSON at byte 12"},
        BadEarlier{"json_without_pairs", "{\"seed\": 1}",
                   "expected an object with \"pairs\": [...]"},
        BadEarlier{"json_pair_without_guest", "{\"pairs\": [{\"host\": \"Anna\"}]}",
                   "expected each pair as {\"host\": \"...\", \"guest\": \"...\"}"},
        // A history that contradicts itself: a round would be lost or counted wrong.
        BadEarlier{"text_with_cr_line_ends", "Anna vs. Bob\rCleo vs. Dan\r",
                   "line 1: a line end of CR alone (save the file with LF or CR LF line ends)"},
        BadEarlier{"csv_with_cr_line_ends", "host,guest,needs_host\rAnna,Bob,false\r",
                   "record 1: a line end of CR alone (save the file with LF or CR LF line ends)"},
        BadEarlier{"text_player_in_two_pairs", "Anna vs. Bob\nCleo vs. Anna\n",
                   "the round names 'Anna' twice"},
        BadEarlier{"text_player_paired_and_free", "Anna vs. Bob\nBob gets a free round.\n",
                   "the round names 'Bob' twice"},
        BadEarlier{"text_player_against_self", "Fay vs. Fay\n", "the round names 'Fay' twice"},
        BadEarlier{"text_two_free_rounds", "Fay gets a free round.\nFay gets a free round.\n",
                   "the round names 'Fay' twice"},
        BadEarlier{"csv_player_twice", "host,guest,needs_host\r\nAnna,Bob,false\r\nBob,,false\r\n",
                   "the round names 'Bob' twice"},
        BadEarlier{
            "json_player_twice",
            "{\"pairs\": [{\"host\": \"Anna\", \"guest\": \"Bob\"}], \"free_round\": \"Anna\"}",
            "the round names 'Anna' twice"},
        BadEarlier{"json_key_twice",
                   "{\"pairs\": [{\"host\": \"Anna\", \"guest\": \"Bob\", \"guest\": \"Cy\"}]}",
                   "the member name \"guest\" twice in one object at byte 45"},
        BadEarlier{"tourney_player_twice",
                   "{\"format\": \"vandrel-tourney\", \"version\": 1, \"roster\": [], \"rounds\": "
                   "[{\"pairs\": [{\"host\": \"Anna\", \"guest\": \"Anna\"}]}]}",
                   "round 1: the round names 'Anna' twice"},
        BadEarlier{"tourney_of_another_version",
                   "{\"format\": \"vandrel-tourney\", \"version\": 4, \"roster\": [], "
                   "\"rounds\": []}",
                   "a tourney file of a version this program does not know"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vandrel::testing
