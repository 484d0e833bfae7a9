#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "draw.h"
#include "intake.h"
#include "messages.h"
#include "reference_engine.h"
#include "written_draw.h"

// What every generation must give, whatever was typed: checked over generated rosters by
// the native tests and over arbitrary input by the engine's fuzzer. Each check returns a
// description of every property that does not hold, so an empty list means all hold.
namespace vandrel::testing {

using Problems = std::vector<std::string>;

namespace detail {

// A text short enough to quote in a problem's description.
inline std::string Shown(std::string_view text) {
    constexpr std::size_t kMost = 40;
    std::string shown = "'";
    shown.append(text.substr(0, kMost));
    shown.append(text.size() > kMost ? "...'" : "'");
    return shown;
}

inline Texts Sorted(Texts texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

inline std::string ExpectedReport(const Texts& duplicates) {
    std::string report =
        "Whoops! It seems like you have accidentally added some duplicate players: \n\n";
    for (const std::string& name : duplicates) {
        report += name + "\n";
    }
    return report;
}

inline Texts Generate(const Texts& lines, std::uint32_t seed) {
    intake::Clear();
    draw::Clear();
    for (const std::string& line : lines) {
        intake::TakeLine(line);
    }
    draw::DrawAndPair([seed] { return seed; });
    return WrittenLines();
}

}  // namespace detail

// The roster holds every accepted line's entry in order, and the duplicate list and its
// report are what the plain backward scan finds. For the engine as intake left it.
inline Problems CheckIntake(const ReferenceIntake& expected) {
    Problems problems;
    if (intake::Roster().ToVector() != expected.roster) {
        problems.emplace_back("the roster is not the accepted lines' entries in order");
    }
    if (intake::DuplicateList().ToVector() != expected.duplicates) {
        problems.emplace_back("the duplicate list differs from the plain backward scan's");
    }
    if (tourney::messages::DuplicatePlayers().text != detail::ExpectedReport(expected.duplicates)) {
        problems.emplace_back("the duplicate report is not the heading and the listed names");
    }
    return problems;
}

// The draw of `roster` as the engine left it after draw and pair: every entry, host
// marker removed, stands in exactly one line; floor(n / 2) pair lines, then a free-round
// line exactly when n is odd; each pair holds a host while hosts are left, named first;
// exactly the pairs without a host are flagged, and they come last.
inline Problems CheckDraw(const Texts& roster) {
    Problems problems;
    const auto [hosts, nonHosts] = ReferenceSplit(roster);
    const std::size_t h = hosts.size();
    const std::size_t n = roster.size();
    const Texts order = intake::Roster().ToVector();
    const Texts lines = WrittenLines();

    // The draw order is the hosts, then the non-hosts, each group in some order: then
    // the lines below use every entry exactly once.
    const auto hostsEnd = order.begin() + static_cast<std::ptrdiff_t>(std::min(h, order.size()));
    if (order.size() != n ||
        detail::Sorted(Texts(order.begin(), hostsEnd)) != detail::Sorted(hosts) ||
        detail::Sorted(Texts(hostsEnd, order.end())) != detail::Sorted(nonHosts)) {
        problems.emplace_back("the draw order is not the hosts, then the non-hosts");
        return problems;
    }
    const std::size_t pairs = n / 2;
    if (lines.size() != pairs + n % 2) {
        problems.push_back(std::to_string(lines.size()) + " lines for " + std::to_string(n) +
                           " players");
        return problems;
    }
    bool flaggedBefore = false;
    std::size_t flagged = 0;
    for (std::size_t k = 0; k < pairs; ++k) {
        const std::string pair = order[k] + " vs. " + order[n - 1 - k];
        const bool isFlagged = lines[k] == pair + " (need a host)";
        if (lines[k] != pair && !isFlagged) {
            problems.push_back("pair line " + std::to_string(k) + " is " + detail::Shown(lines[k]) +
                               ", not players " + std::to_string(k) + " and " +
                               std::to_string(n - 1 - k) + " of the draw order");
            continue;
        }
        // Hosts stand first in the draw order: the pair's first player is its host if it
        // has one, and it has none exactly when the hosts have run out.
        const bool hasHost = k < h;
        if (isFlagged == hasHost) {
            problems.push_back(
                "pair line " + std::to_string(k) +
                (hasHost ? " holds a host but is flagged" : " has no host but is not flagged"));
        }
        if (flaggedBefore && !isFlagged) {
            problems.push_back("pair line " + std::to_string(k) + " follows a flagged line");
        }
        flaggedBefore = flaggedBefore || isFlagged;
        flagged += isFlagged ? 1 : 0;
    }
    if (flagged != (pairs > h ? pairs - h : 0)) {
        problems.push_back(std::to_string(flagged) + " pairs without a host, with " +
                           std::to_string(h) + " hosts among " + std::to_string(n));
    }
    if (n % 2 == 1 && lines.back() != order[pairs] + " gets a free round.") {
        problems.push_back("the last line is " + detail::Shown(lines.back()) +
                           ", not the middle player's free round");
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    if (WrittenDraw("\r\n") != text) {
        problems.emplace_back("the pairing text is not the lines, each ended by CR LF");
    }
    return problems;
}

// Clear, intake of `lines`, draw and pair with `seed`: checks intake, the draw, that the
// lines are the plain rules' lines, and that a second generation with the same seed gives
// the same lines. Leaves the engine as that second generation left it.
inline Problems CheckGeneration(const Texts& lines, std::uint32_t seed) {
    ReferenceIntake expected;
    intake::Clear();
    draw::Clear();
    for (const std::string& line : lines) {
        expected.TakeLine(line);
        intake::TakeLine(line);
    }
    Problems problems = CheckIntake(expected);
    draw::DrawAndPair([seed] { return seed; });
    for (std::string& problem : CheckDraw(expected.roster)) {
        problems.push_back(std::move(problem));
    }
    const Texts first = WrittenLines();
    if (first != ReferenceLines(expected.roster, seed)) {
        problems.emplace_back("the lines differ from the plain rules' lines for this seed");
    }
    if (detail::Generate(lines, seed) != first) {
        problems.emplace_back("the same seed gave other lines");
    }
    return problems;
}

// Lines taken after a draw without Clear are checked against the roster as the draw
// left it: the duplicate list must again be what the plain backward scan finds.
inline Problems CheckIntakeAfterDraw(const Texts& lines) {
    ReferenceIntake expected{intake::Roster().ToVector(), intake::DuplicateList().ToVector()};
    for (const std::string& line : lines) {
        expected.TakeLine(line);
        intake::TakeLine(line);
    }
    return CheckIntake(expected);
}

}  // namespace vandrel::testing
