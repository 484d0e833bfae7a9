// The tourney layer in process: one Generate for every front end, the readers of earlier
// rounds, and the tourney file.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats.h"
#include "generate.h"
#include "history.h"
#include "io/tourney_file.h"
#include "spelled_rounds.h"

namespace vandrel::tourney {
namespace {

// Lines given as they are, counted as the front end counts them: the Windows box says
// how many lines it has before any is read.
class ListedLines final : public Lines {
public:
    explicit ListedLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    std::size_t Count() const override {
        ++counted;
        return lines_.size();
    }
    void ForEach(const std::function<void(std::string_view)>& take) const override {
        ++read;
        for (const std::string& line : lines_) {
            take(line);
        }
    }
    mutable int counted = 0;
    mutable int read = 0;

private:
    std::vector<std::string> lines_;
};

std::string Text(const Generated& generated) {
    StringSink text;
    WriteRound(Format::kText, generated.pairings, "\n", text);
    return text.text;
}

// The refusals come in one order whatever the front end: too few lines before any line is
// read, duplicates before too few players; the seed is read once, only for a draw.
TEST(Generate, RefusesInOrderAndReadsTheSeedOnlyForADraw) {
    struct Case {
        std::vector<std::string> lines;
        Refusal refusal;
        int linesRead;
    };
    const Case cases[] = {
        {{"Solo"}, Refusal::kTooFewNames, 0},
        {{"Ann", "Ann*", ""}, Refusal::kDuplicates, 1},
        {{"*", "Solo", ""}, Refusal::kTooFewNames, 1},
        {{"Anna", "Bob*", "Cleo", "Dan*", "Eve"}, Refusal::kNone, 1},
    };
    for (const Case& c : cases) {
        const ListedLines lines(c.lines);
        int seedsRead = 0;
        const Generated generated = Generate(lines, [&] {
            ++seedsRead;
            return 0U;
        });
        EXPECT_EQ(generated.refusal, c.refusal) << c.lines.front();
        EXPECT_EQ(lines.counted, 1) << c.lines.front();
        EXPECT_EQ(lines.read, c.linesRead) << c.lines.front();
        EXPECT_EQ(seedsRead, c.refusal == Refusal::kNone ? 1 : 0) << c.lines.front();
    }
}

TEST(Generate, GivesTheEngineDrawAsRound1AndTheMessagesOfTheCatalogue) {
    const Generated drawn = Generate(TextLines("Anna\nBob*\nCleo\nDan*\nEve"), [] { return 0U; });
    EXPECT_EQ(Text(drawn), "Cleo vs. Dan\nAnna vs. Bob\nEve gets a free round.\n");
    EXPECT_EQ(drawn.pairings.Seed(), 0U);
    EXPECT_EQ(drawn.pairings.RosterSize(), 5U);

    const Generated duplicates =
        Generate(TextLines("M\xC3\xBCller\nAnn\nM\xC3\xBCller*\n"), [] { return 0U; });
    EXPECT_EQ(duplicates.message.caption, "Duplicate players!");
    EXPECT_EQ(duplicates.message.text,
              "Whoops! It seems like you have accidentally added some duplicate players: "
              "\n\nM\xC3\xBCller\n");
    EXPECT_EQ(WithCrLf(duplicates.message.text),
              "Whoops! It seems like you have accidentally added some duplicate players: "
              "\r\n\r\nM\xC3\xBCller\r\n");
    const Generated tooFew = Generate(TextLines("Solo"), [] { return 0U; });
    EXPECT_EQ(tooFew.message.caption, "Error");
    EXPECT_EQ(tooFew.message.text,
              "It looks like you forgot to enter at least two names! Please try again.");
}

// Names that may hold a typing mistake get one line of warning, with at most five
// examples; the draw keeps every name as typed.
TEST(Generate, WarnsOfBlanksAndControlCharactersInNames) {
    struct Case {
        const char* roster;
        const char* warning;
    };
    const Case cases[] = {
        {"Anna\nBob*\nCleo Park\n", ""},
        {"Anna \nBob*\n",
         "1 name holds blanks or control characters that may be typing "
         "mistakes, kept as typed: \"Anna \" (a blank at the end)"},
        {" Anna\n\t\nBob *\nC\x01y\nD\xC2\x85n\n",
         "5 names hold blanks or control characters that may be typing mistakes, kept as "
         "typed: \" Anna\" (a blank at the start), \"\t\" (only blanks), \"Bob *\" (a blank "
         "before *), \"C<U+0001>y\" (a control character), \"D<U+0085>n\" (a control "
         "character)"},
        // Names are read eight bytes at a time: control characters past the first eight,
        // and a tab and a no-break space that are none.
        {"Annabelle\tPark\nMar\xC2\xA0Lopez Garcia\nAnnabell\x1B"
         "Park Avenue\nLong Name Here\x7F\n",
         "2 names hold blanks or control characters that may be typing mistakes, kept as "
         "typed: \"Annabell<U+001B>Park Avenue\" (a control character), "
         "\"Long Name Here<U+007F>\" (a control character)"},
        {"a \nb \nc \nd \ne \nf \n",
         "6 names hold blanks or control characters that may be typing mistakes, kept as "
         "typed: \"a \" (a blank at the end), \"b \" (a blank at the end), \"c \" (a blank at "
         "the end), \"d \" (a blank at the end), \"e \" (a blank at the end), ..."},
    };
    for (const Case& c : cases) {
        const Generated generated = Generate(TextLines(c.roster), [] { return 1U; });
        EXPECT_EQ(generated.refusal, Refusal::kNone) << c.roster;
        EXPECT_EQ(generated.warning, c.warning) << c.roster;
    }
    const Generated kept = Generate(TextLines("Anna \nBob*\n"), [] { return 1U; });
    EXPECT_EQ(Text(kept), "Anna  vs. Bob\n");
}

// Rounds read from what a user may have: files saved on Windows with a byte-order mark,
// spreadsheets that write TRUE, names that end in CR, a text round whose first host
// starts with '{'.
TEST(History, ReadersTakeWhatUsersHave) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<TextRecord> records;
    };
    const std::vector<Case> cases = {
        {"csv after a byte-order mark, TRUE in capitals",
         "\xEF\xBB\xBFhost,guest,needs_host\r\nAnn,Bob,FALSE\r\nCy,Dee,True\r\n",
         {{{"Ann", "Bob", false}}, {{"Cy", "Dee", true}}}},
        {"json after a byte-order mark",
         "\xEF\xBB\xBF{\"pairs\": [{\"host\": \"Ann\", \"guest\": \"Bob\", \"needs_host\": "
         "false}], \"free_round\": \"Cy\"}",
         {{{"Ann", "Bob", false}}, {{"Cy", "", false}}}},
        {"a name ending in CR, in csv",
         "host,guest,needs_host\r\n\"Ann\r\",Bob,false\r\n",
         {{{"Ann\r", "Bob", false}}}},
        {"a name ending in CR, in json",
         "{\"pairs\": [{\"host\": \"Ann\\r\", \"guest\": \"Bob\", \"needs_host\": false}], "
         "\"free_round\": null}",
         {{{"Ann\r", "Bob", false}}}},
        {"text whose first host starts with {",
         "{Ann} vs. Bob\nCy gets a free round.\n",
         {{{"{Ann}", "Bob", false}}, {{"Cy", "", false}}}},
        {"text over a byte-order mark",
         "\xEF\xBB\xBF"
         "Ann vs. Bob\r\n",
         {{{"Ann", "Bob", false}}}},
    };
    for (const Case& c : cases) {
        History history;
        EXPECT_EQ(ReadRounds(c.text, history), "") << c.name;
        ASSERT_EQ(history.rounds.size(), 1U) << c.name;
        EXPECT_EQ(Spelled(history, 0), c.records) << c.name;
    }
}

// What the writers write, the readers read back: a round in every format, and the tourney
// file with its roster and rounds.
TEST(History, ReadsBackWhatTheWritersWrite) {
    const Pairings round({{"A,\"1\"", "B\r", false}, {"C", "D", true}}, "E\xE2\x80\xA8", 9, 5);
    const std::vector<TextRecord> records = {
        {{"A,\"1\"", "B\r", false}}, {{"C", "D", true}}, {{"E\xE2\x80\xA8", "", false}}};
    for (const Format format : {Format::kCsv, Format::kJson}) {
        StringSink written;
        WriteRound(format, round, "\r\n", written);
        History history;
        ASSERT_EQ(ReadRounds(written.text, history), "") << written.text;
        EXPECT_EQ(Spelled(history, 0), records) << written.text;
        // Only json carries the seed.
        EXPECT_EQ(history.rounds.at(0).seed,
                  format == Format::kJson ? std::optional<std::uint32_t>(9) : std::nullopt);
        EXPECT_FALSE(history.tourneyFile);
    }

    // Two rounds of the same pairs: a later round may repeat them all, under another seed.
    StringSink json;
    WriteRound(Format::kJson, round, "\n", json);
    StringSink later;
    WriteRound(Format::kJson,
               Pairings({{"A,\"1\"", "B\r", false}, {"C", "D", true}}, "E\xE2\x80\xA8", 10, 5),
               "\n", later);
    const std::vector<std::string> roster = {"A,\"1\"", "B\r", "C*", "D*", "E\xE2\x80\xA8"};
    const std::vector<std::string> rounds = {json.text, later.text};
    const TourneyInfo info{
        "Club \"night\"",
        {Points::Whole(3), Points::Whole(1), Points::Whole(0), Points::FromQuarters(6)},
        {{"Bea", "B\r", 1}},
        playoffs::Setup{8, {playoffs::Elimination::kDouble, false, true}}};
    StringSink tourney;
    WriteTourney(info, roster, rounds, tourney);
    History history;
    ASSERT_EQ(ReadRounds(tourney.text, history), "") << tourney.text;
    EXPECT_EQ(history.roster, roster);
    EXPECT_EQ(history.name, info.name);
    EXPECT_EQ(history.points, info.points);
    EXPECT_EQ(history.renames, info.renames);
    EXPECT_EQ(history.playoffs, info.playoffs);
    EXPECT_TRUE(history.tourneyFile);
    ASSERT_EQ(history.rounds.size(), 2U);
    EXPECT_EQ(Spelled(history, 1), records);
    EXPECT_EQ(history.rounds[0].seed, 9U);
    EXPECT_EQ(history.rounds[1].seed, 10U);
}

// A json round's seed is read when it is one: a whole number within the seeds' range.
TEST(History, ReadsTheSeedOnlyWhenItIsOne) {
    const std::vector<std::pair<std::string, std::optional<std::uint32_t>>> cases = {
        {"0", 0U},
        {"4294967295", 4294967295U},
        {"4294967296", std::nullopt},
        {"-1", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"\"7\"", std::nullopt},
        {"99999999999999999999", std::nullopt}};
    for (const auto& [seed, expected] : cases) {
        History history;
        const std::string text =
            "{\"seed\": " + seed + ", \"pairs\": [{\"host\": \"A\", \"guest\": \"B\"}]}";
        ASSERT_EQ(ReadRounds(text, history), "") << text;
        EXPECT_EQ(history.rounds.at(0).seed, expected) << text;
    }
}

}  // namespace
}  // namespace vandrel::tourney
