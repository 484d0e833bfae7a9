#pragma once

// Rosters that end up with fewer than two players although they have two lines or more,
// for every front end: each must be refused with the too-few-names message.
namespace vandrel::testing {

struct TooFewPlayers {
    const char* name;
    const char* text;  // lines broken by "\n"
};

inline constexpr TooFewPlayers kTooFewPlayers[] = {
    {"solo and enter", "Solo\n"},
    {"empty lines only", "\n\n"},
    {"marker lines only", "*\n*\n"},
    {"one name among markers", "*\nAnn\n*\n"},
};

}  // namespace vandrel::testing
