#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Points of a tourney, exact: no floating point decides a standing or writes a figure.
namespace vandrel::tourney {

// An amount of points counted in quarters. What a game earns is a whole or half point, so
// every player's total is one too; half of a total, as Sonneborn-Berger takes it for a
// draw, is then a whole number of quarters.
class Points {
public:
    static constexpr std::int64_t kQuartersPerPoint = 4;

    constexpr Points() = default;
    static constexpr Points FromQuarters(std::int64_t quarters) { return Points(quarters); }
    static constexpr Points Whole(std::int64_t points) {
        return Points(points * kQuartersPerPoint);
    }

    [[nodiscard]] constexpr std::int64_t Quarters() const { return quarters_; }
    // Half of these points, rounded toward zero when they are not whole halves (never for
    // a total of game points).
    [[nodiscard]] constexpr Points Half() const { return Points(quarters_ / 2); }

    constexpr Points& operator+=(Points other) {
        quarters_ += other.quarters_;
        return *this;
    }
    friend constexpr Points operator+(Points a, Points b) { return a += b; }
    friend constexpr Points operator-(Points a, Points b) {
        return Points(a.quarters_ - b.quarters_);
    }
    friend constexpr auto operator<=>(Points, Points) = default;

private:
    constexpr explicit Points(std::int64_t quarters) : quarters_(quarters) {}
    std::int64_t quarters_ = 0;
};

// The points as a decimal with a point and no more digits than they need: "2", "2.5",
// "1.25", "-0.5". Every format writes them so.
std::string Decimal(Points points);

// A non-negative decimal that is a whole number of half points ("1", "0.5", "3", "2.50"),
// at most kMostPoints; nothing else: no sign, no exponent, no blank.
std::optional<Points> ParseGamePoints(std::string_view text);
inline constexpr std::int64_t kMostPoints = 1000000;

// What a game and a free round are worth.
struct PointScheme {
    Points win = Points::Whole(1);
    Points draw = Points::FromQuarters(2);
    Points loss = Points::Whole(0);
    Points freeRound = Points::Whole(1);

    friend bool operator==(const PointScheme&, const PointScheme&) = default;
};

// "W,D,L,F" as --points takes it, each by ParseGamePoints.
std::optional<PointScheme> ParsePointScheme(std::string_view text);
// The scheme as ParsePointScheme reads it back: "1,0.5,0,1".
std::string FormatPointScheme(const PointScheme& scheme);

}  // namespace vandrel::tourney
