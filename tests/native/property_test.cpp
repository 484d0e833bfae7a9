// The pairing properties over many generated rosters: every size from none to thousands,
// every share of hosts, names with and without repeats, in several scripts.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "pairing_properties.h"

namespace vandrel::testing {
namespace {

using Lines = std::vector<std::string>;

std::string Report(const Problems& problems) {
    std::string report;
    for (const std::string& problem : problems) {
        report += "\n  " + problem;
    }
    return report;
}

// "p" and the number, built step by step (GCC 12 warns, wrongly, about "p" + text).
std::string Player(std::size_t i, std::string_view suffix = "") {
    std::string name = "p";
    name += std::to_string(i);
    name += suffix;
    return name;
}

class Rosters {
public:
    explicit Rosters(std::uint32_t seed) : random_(seed) {}

    std::size_t Below(std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
    }

    std::uint32_t Seed() {
        static constexpr std::uint32_t kEdges[] = {0, 1, 32767, 32768, UINT32_MAX};
        return Below(4) == 0 ? kEdges[Below(std::size(kEdges))]
                             : static_cast<std::uint32_t>(random_());
    }

    // `count` players with distinct base names (a unique prefix, then any tail), each
    // unable to host with probability `nonHostShare`; empty lines and lone markers
    // between them, which intake ignores.
    Lines Distinct(std::size_t count, double nonHostShare) {
        static constexpr std::string_view kTail[] = {"a", " ", "*", "\u00E9", "\u4E00", "x"};
        std::bernoulli_distribution nonHost(nonHostShare);
        Lines lines;
        for (std::size_t i = 0; i < count; ++i) {
            if (Below(8) == 0) {
                lines.emplace_back(Below(2) == 0 ? "" : "*");
            }
            std::string line = Player(i, "|");
            for (std::size_t tail = Below(4); tail > 0; --tail) {
                line += kTail[Below(std::size(kTail))];
            }
            if (line.back() == '*') {
                line += '.';  // the tail decides nothing: the share alone does
            }
            if (nonHost(random_)) {
                line += '*';
            }
            lines.push_back(line);
        }
        return lines;
    }

    // Short lines over a few characters, so that repeats, markers, lone markers and empty
    // lines are frequent; U+2217 looks like the marker but is a name's character.
    Lines Repeating(std::size_t count) {
        static constexpr std::string_view kAlphabet[] = {"a", "b", "*", " ", "\u2217", "\u00E9"};
        Lines lines;
        for (std::size_t i = 0; i < count; ++i) {
            std::string line;
            for (std::size_t length = Below(5); length > 0; --length) {
                line += kAlphabet[Below(std::size(kAlphabet))];
            }
            lines.push_back(line);
        }
        return lines;
    }

private:
    std::mt19937 random_;
};

TEST(PairingProperties, HoldForRostersWithoutDuplicates) {
    Rosters rosters(2024);
    for (int round = 0; round < 900; ++round) {
        const std::size_t count =
            round % 100 == 99 ? 1000 + rosters.Below(1500) : rosters.Below(40);
        const double nonHostShare = static_cast<double>(rosters.Below(5)) / 4;
        const Lines lines = rosters.Distinct(count, nonHostShare);
        const std::uint32_t seed = rosters.Seed();
        const Problems problems = CheckGeneration(lines, seed);
        ASSERT_TRUE(problems.empty())
            << "round " << round << ", " << count << " players, seed " << seed << Report(problems);
        ASSERT_TRUE(intake::DuplicateList().Empty()) << "round " << round;
    }
}

// Every balance of hosts and non-hosts around the middle, where the flagged pairs and the
// free round change hands.
TEST(PairingProperties, HoldForEveryShareOfHostsInSmallRosters) {
    Rosters rosters(7);
    for (std::size_t n = 0; n <= 12; ++n) {
        for (std::size_t hosts = 0; hosts <= n; ++hosts) {
            Lines lines;
            for (std::size_t i = 0; i < n; ++i) {
                lines.push_back(Player(i, i < hosts ? "" : "*"));
            }
            const std::uint32_t seed = rosters.Seed();
            const Problems problems = CheckGeneration(lines, seed);
            ASSERT_TRUE(problems.empty())
                << n << " players, " << hosts << " hosts, seed " << seed << Report(problems);
        }
    }
}

// Repeated names: the duplicate list must be the backward scan's, also for lines taken
// after a draw without Clear; the draw's properties hold for any roster.
TEST(PairingProperties, HoldForRostersWithRepeats) {
    Rosters rosters(99);
    for (int round = 0; round < 900; ++round) {
        const Lines lines = rosters.Repeating(rosters.Below(60));
        const std::uint32_t seed = rosters.Seed();
        Problems problems = CheckGeneration(lines, seed);
        for (std::string& problem : CheckIntakeAfterDraw(rosters.Repeating(20))) {
            problems.push_back("after the draw: " + problem);
        }
        ASSERT_TRUE(problems.empty()) << "round " << round << ", seed " << seed << Report(problems);
    }
}

}  // namespace
}  // namespace vandrel::testing
