#pragma once

// Rosters that hold fewer than two players, each refused by every front end with
// "It looks like you forgot to enter at least two names! Please try again." Texts are
// UTF-8 with "\n" line breaks; the Windows tests put CR LF in the input box instead.
namespace vandrel::testing {

struct TooFewPlayersRoster {
    const char* name;  // a test name: letters and digits only
    const char* text;
};

inline constexpr TooFewPlayersRoster kTooFewPlayersRosters[] = {
    {"OneNameAndALineBreak", "Solo\n"},
    {"EmptyLinesOnly", "\n\n\n"},
    {"HostMarkersOnly", "*\n*\n*"},
    {"OneNameAmongHostMarkers", "*\nSolo\n*"},
};

}  // namespace vandrel::testing
