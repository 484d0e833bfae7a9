/*
 * Exercises the intake of player lines, which builds a roster of the lines as given and a list of
 * the base names that occur more than once. Fixed cases pin down the rules for markers, blanks,
 * ignored lines and order, and random runs compare both lists with ReferenceIntake after the same
 * lines. The lists are state shared by all the tests in the process, so each test clears them,
 * directly or through Feed, before it relies on their content.
 */
#include "intake.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "draw.h"
#include "messages.h"
#include "reference_engine.h"

namespace vandrel {
namespace {

using testing::ReferenceIntake;
using Texts = std::vector<std::string>;

// Leaves the lists holding the result of exactly these lines. Both clears come first because
// intake and draw state outlives a single test, and names left from an earlier one would show up
// as duplicates.
void Feed(const Texts& lines) {
    intake::Clear();
    draw::Clear();
    for (const std::string& line : lines) {
        intake::TakeLine(line);
    }
}

// The expected roster is the input in order, markers kept, without the ignored lines. The expected
// duplicates are base names, each listed once, in the order in which their second occurrence
// arrives.
struct IntakeCase {
    const char* what;
    Texts lines;
    Texts roster;
    Texts duplicates;
};

class IntakeCases : public ::testing::TestWithParam<IntakeCase> {};

TEST_P(IntakeCases, GiveRosterAndDuplicateList) {
    const IntakeCase& c = GetParam();
    Feed(c.lines);
    EXPECT_EQ(intake::Roster().ToVector(), c.roster) << c.what;
    EXPECT_EQ(intake::DuplicateList().ToVector(), c.duplicates) << c.what;
}

// Base names are compared, not raw lines: Bob** has the base Bob* and Bob* has the base Bob, so
// those two lines don't clash. In the case on order, Dan repeats at the fourth line, Cleo at the
// fifth and Eve at the sixth, which gives Dan, Cleo, Eve although Cleo came first; Cleo's third
// line adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Intake, IntakeCases,
    ::testing::Values(
        IntakeCase{"with and without marker", {"Anna", "Anna*"}, {"Anna", "Anna*"}, {"Anna"}},
        IntakeCase{"marker first", {"Anna*", "Anna"}, {"Anna*", "Anna"}, {"Anna"}},
        IntakeCase{"case differs", {"Anna", "anna"}, {"Anna", "anna"}, {}},
        IntakeCase{"trailing blank differs", {"Anna", "Anna "}, {"Anna", "Anna "}, {}},
        IntakeCase{"blank after marker", {"Anna* ", "Anna"}, {"Anna* ", "Anna"}, {}},
        IntakeCase{"blanks only, same length", {"   ", "   "}, {"   ", "   "}, {"   "}},
        IntakeCase{"blanks only, other length", {"  ", "   "}, {"  ", "   "}, {}},
        IntakeCase{"three times", {"Bob", "Bob", "Bob*"}, {"Bob", "Bob", "Bob*"}, {"Bob"}},
        IntakeCase{"three times with two markers",
                   {"Bob**", "Bob**", "Bob**"},
                   {"Bob**", "Bob**", "Bob**"},
                   {"Bob*"}},
        IntakeCase{"two markers and one", {"Bob**", "Bob*"}, {"Bob**", "Bob*"}, {}},
        IntakeCase{"order of second occurrences",
                   {"Cleo", "Dan", "Eve", "Dan", "Cleo", "Eve", "Cleo"},
                   {"Cleo", "Dan", "Eve", "Dan", "Cleo", "Eve", "Cleo"},
                   {"Dan", "Cleo", "Eve"}},
        IntakeCase{"empty and lone markers ignored",
                   {"", "*", "Anna", "", "*", "Bob", "*", ""},
                   {"Anna", "Bob"},
                   {}},
        IntakeCase{"two asterisks", {"**", "**"}, {"**", "**"}, {"*"}},
        IntakeCase{"one-letter names", {"a", "a*", "b"}, {"a", "a*", "b"}, {"a"}},
        IntakeCase{"marker inside", {"A*B", "A*B*"}, {"A*B", "A*B*"}, {"A*B"}},
        IntakeCase{"no lines", {}, {}, {}}, IntakeCase{"only ignored lines", {"", "*"}, {}, {}},
        // Names in any script are kept byte for byte, and only equal bytes are equal.
        IntakeCase{"Latin extended", {"\u0141ukasz", "Lukasz"}, {"\u0141ukasz", "Lukasz"}, {}},
        IntakeCase{"CJK names stay distinct",
                   {"\u674E\u96F7", "\u738B\u82B3", "\u674E\u96F7*"},
                   {"\u674E\u96F7", "\u738B\u82B3", "\u674E\u96F7*"},
                   {"\u674E\u96F7"}},
        IntakeCase{"two normal forms are two players",
                   {"Jos\u00E9", "Jose\u0301"},
                   {"Jos\u00E9", "Jose\u0301"},
                   {}},
        IntakeCase{"emoji",
                   {"\U0001F600", "\U0001F601", "\U0001F600*"},
                   {"\U0001F600", "\U0001F601", "\U0001F600*"},
                   {"\U0001F600"}},
        IntakeCase{"a look-alike of the marker is a name",
                   {"\u2217", "\u2217"},
                   {"\u2217", "\u2217"},
                   {"\u2217"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Intake, BaseNameDropsOneMarkerFromTwoBytesOn) {
    EXPECT_EQ(intake::BaseName("Anna*"), "Anna");
    EXPECT_EQ(intake::BaseName("Anna**"), "Anna*");
    EXPECT_EQ(intake::BaseName("a*"), "a");
    EXPECT_EQ(intake::BaseName("**"), "*");
    // A single byte is returned whole, so a lone marker never becomes an empty name.
    EXPECT_EQ(intake::BaseName("*"), "*");
    EXPECT_EQ(intake::BaseName("Anna* "), "Anna* ");
    EXPECT_EQ(intake::BaseName(""), "");
}

// Each name ends with its own line break. Bob is listed because of the sixth line, not the fifth:
// Bob** has the base Bob*, which matches nothing here.
TEST(Intake, DuplicatePlayersMessageHasHeadingEmptyLineAndNames) {
    Feed({"Anna", "\u674E\u96F7", "Bob", "Anna*", "Bob**", "Bob", "\u674E\u96F7"});
    EXPECT_EQ(tourney::messages::DuplicatePlayers().text,
              "Whoops! It seems like you have accidentally added some duplicate players: "
              "\n\nAnna\nBob\n\u674E\u96F7\n");
}

TEST(Intake, DuplicatePlayersMessageWithoutDuplicatesIsTheHeadingOnly) {
    Feed({"Anna"});
    EXPECT_EQ(tourney::messages::DuplicatePlayers().text,
              "Whoops! It seems like you have accidentally added some duplicate players: "
              "\n\n");
}

TEST(Intake, ClearEmptiesBothLists) {
    Feed({"Anna", "Anna"});
    intake::Clear();
    EXPECT_TRUE(intake::Roster().Empty());
    EXPECT_TRUE(intake::DuplicateList().Empty());
    intake::TakeLine("Anna");
    EXPECT_TRUE(intake::DuplicateList().Empty());  // the index was emptied too
}

// Gives zero to four characters; both distributions include their upper bound, so letter stays
// within the four entries of the alphabet. About one line in five is empty and one in twenty is a
// lone marker (1/5 for length one, times 1/4 for the asterisk).
std::string RandomLine(std::mt19937& random) {
    static constexpr char kAlphabet[] = {'a', 'b', '*', ' '};
    std::uniform_int_distribution<int> length(0, 4);
    std::uniform_int_distribution<int> letter(0, 3);
    std::string line(static_cast<std::size_t>(length(random)), 'a');
    for (char& c : line) {
        c = kAlphabet[letter(random)];
    }
    return line;
}

// The indexed check against the quadratic scan, on many random inputs over a small
// alphabet, so that repeats, markers, lone markers and empty lines are frequent.
TEST(Intake, AgreesWithThePlainBackwardScan) {
    std::mt19937 random(20240601);
    for (int round = 0; round < 400; ++round) {
        ReferenceIntake reference;
        intake::Clear();
        // Zero lines is a possible round too, and then compares empty lists.
        const int lines = std::uniform_int_distribution<int>(0, 60)(random);
        for (int i = 0; i < lines; ++i) {
            const std::string line = RandomLine(random);
            reference.TakeLine(line);
            intake::TakeLine(line);
        }
        ASSERT_EQ(intake::Roster().ToVector(), reference.roster) << "round " << round;
        ASSERT_EQ(intake::DuplicateList().ToVector(), reference.duplicates) << "round " << round;
    }
}

// Lines taken after a draw, without Clear, are checked against the roster as the draw
// left it (the draw order), as the plain scan would.
TEST(Intake, AgreesWithTheScanAfterTheDrawRewroteTheRoster) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        ReferenceIntake reference;
        intake::Clear();
        draw::Clear();
        // Intake is cleared only before the first phase, so the second and third add their lines
        // to a roster that a draw has already rewritten.
        for (int phase = 0; phase < 3; ++phase) {
            const int lines = std::uniform_int_distribution<int>(0, 25)(random);
            for (int i = 0; i < lines; ++i) {
                const std::string line = RandomLine(random);
                reference.TakeLine(line);
                intake::TakeLine(line);
            }
            ASSERT_EQ(intake::Roster().ToVector(), reference.roster);
            ASSERT_EQ(intake::DuplicateList().ToVector(), reference.duplicates);
            draw::Clear();
            // The draw takes its numbers from the same engine as the lines, so the number of
            // values it consumes also shapes the lines of the next phase.
            draw::DrawAndPair([&] { return static_cast<std::uint32_t>(random()); });
            // Only the roster is copied over. The reference keeps its own duplicates, so the next
            // phase's comparison would also notice a draw that changed the duplicate list.
            reference.roster = intake::Roster().ToVector();
        }
    }
}

// The hints change no result, whether they are right, wrong or impossible to follow.
TEST(Intake, HintsChangeNothing) {
    std::mt19937 random(11);
    for (int round = 0; round < 100; ++round) {
        ReferenceIntake reference;
        intake::Clear();
        // The first argument cycles through 0, 10, up to 60 and the second runs from 0 to 99,
        // while each round takes 40 lines whatever was announced.
        intake::Reserve(static_cast<std::size_t>(round % 7) * 10, static_cast<std::size_t>(round));
        for (int i = 0; i < 40; ++i) {
            const std::string line = RandomLine(random);
            // The hinted line is drawn separately from the one taken next, so the two match only
            // by chance.
            intake::Prefetch(RandomLine(random));
            // By now 20 lines have been taken, so this reservation must leave existing entries
            // intact.
            if (i == 20) {
                intake::Reserve(3, 1000);
            }
            reference.TakeLine(line);
            intake::TakeLine(line);
        }
        ASSERT_EQ(intake::Roster().ToVector(), reference.roster);
        ASSERT_EQ(intake::DuplicateList().ToVector(), reference.duplicates);
    }
    intake::Reserve(SIZE_MAX / 16, 10);  // cannot be had: ignored
    intake::Prefetch("");
    intake::TakeLine("late");
    // The roster still holds the last round's lines, so the new one is looked up at the end.
    EXPECT_EQ(intake::Roster()[intake::Roster().Size() - 1], "late");
}

TEST(Intake, ManyDistinctNamesAndTheirRepeats) {
    intake::Clear();
    for (int i = 0; i < 50000; ++i) {
        intake::TakeLine("player " + std::to_string(i));
    }
    EXPECT_TRUE(intake::DuplicateList().Empty());
    // Stepping down by 7 from 49999 ends at 5, since 49999 = 7 * 7142 + 5. That makes 7143
    // repeats, each a new duplicate, and a roster of 50000 + 7143 = 57143 lines.
    for (int i = 49999; i >= 0; i -= 7) {
        intake::TakeLine("player " + std::to_string(i) + "*");
    }
    const Texts duplicates = intake::DuplicateList().ToVector();
    ASSERT_EQ(duplicates.size(), 7143U);
    EXPECT_EQ(duplicates.front(), "player 49999");
    EXPECT_EQ(duplicates.back(), "player 5");
    EXPECT_EQ(intake::Roster().Size(), 57143U);
}

// Repeats take roster positions without adding names to the index, so that a later new
// name's position lies far beyond what the index's size alone would need room for.
TEST(Intake, NewNamesAfterLongRunsOfRepeats) {
    intake::Clear();
    for (int i = 0; i < 70000; ++i) {
        intake::TakeLine(i % 2 == 0 ? "Anna" : "Bob*");
    }
    intake::TakeLine("Cleo");
    intake::TakeLine("Cleo*");
    intake::TakeLine("Anna*");
    // Anna and Bob each enter the list at their second line and are not added again by the
    // thousands that follow, nor by the closing Anna*. Cleo is new at position 70000, counted from
    // zero, and becomes a duplicate one line later.
    EXPECT_EQ(intake::DuplicateList().ToVector(), (Texts{"Anna", "Bob", "Cleo"}));
    EXPECT_EQ(intake::Roster().Size(), 70003U);
}

}  // namespace
}  // namespace vandrel
