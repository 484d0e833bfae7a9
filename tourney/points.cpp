/*
 * Turns point amounts into text and back in whole quarters, so no rounding enters either way. A
 * scheme is read by cutting its text at the commas and passing each piece to the single-amount
 * parser, whose refusal refuses the whole scheme; writing joins four decimals in that same order.
 */
#include "points.h"

#include <array>
#include <cstdlib>

namespace vandrel::tourney {

std::string Decimal(Points points) {
    const std::int64_t quarters = points.Quarters();
    // Negating as unsigned stays defined even for the lowest int64 value. The sign is written
    // apart because a whole part of 0 would lose it: -2 quarters give "-", "0" and ".5".
    const std::uint64_t magnitude = quarters < 0 ? 0 - static_cast<std::uint64_t>(quarters)
                                                 : static_cast<std::uint64_t>(quarters);
    std::string text = quarters < 0 ? "-" : "";
    text += std::to_string(magnitude / Points::kQuartersPerPoint);
    static constexpr std::array<std::string_view, 4> kFractions = {"", ".25", ".5", ".75"};
    text += kFractions[magnitude % Points::kQuartersPerPoint];
    return text;
}

std::optional<Points> ParseGamePoints(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || (point != std::string_view::npos && fraction.empty())) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : whole) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // Checked after each digit, so the value cannot overflow however long the text is.
        if (value > kMostPoints) {
            return std::nullopt;
        }
    }
    // ".5" or ".0", each followed by any number of zeros.
    std::int64_t quarters = value * Points::kQuartersPerPoint;
    for (std::size_t i = 0; i < fraction.size(); ++i) {
        const char c = fraction[i];
        // Only the first digit may be 5: "2.50" adds 2 quarters, "2.05" is refused.
        if (i == 0 && c == '5') {
            quarters += Points::kQuartersPerPoint / 2;
        } else if (c != '0') {
            return std::nullopt;
        }
    }
    // The digit check lets 1000000 through, so "1000000.5" is caught only here.
    if (quarters > kMostPoints * Points::kQuartersPerPoint) {
        return std::nullopt;
    }
    return Points::FromQuarters(quarters);
}

std::optional<PointScheme> ParsePointScheme(std::string_view text) {
    std::array<Points, 4> values;
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::size_t comma = text.find(',');
        // The comma must be missing at the fourth piece and nowhere else: "1,0.5,0" fails at k =
        // 2, a fifth value at k = 3.
        if ((comma == std::string_view::npos) != (k + 1 == values.size())) {
            return std::nullopt;
        }
        const std::optional<Points> value = ParseGamePoints(text.substr(0, comma));
        if (!value) {
            return std::nullopt;
        }
        values[k] = *value;
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    }
    return PointScheme{values[0], values[1], values[2], values[3]};
}

std::string FormatPointScheme(const PointScheme& scheme) {
    return Decimal(scheme.win) + "," + Decimal(scheme.draw) + "," + Decimal(scheme.loss) + "," +
           Decimal(scheme.freeRound);
}

}  // namespace vandrel::tourney
