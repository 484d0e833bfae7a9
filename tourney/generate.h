#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "history.h"
#include "messages.h"
#include "pairings.h"
#include "points.h"
#include "standings/tiebreaks.h"

// One Generate for every front end: from the lines of the roster, as the front end cut
// them, to a refusal or the round. The engine's program-wide lists stay underneath: the
// round's texts are views into them, valid until the next Generate.
namespace vandrel::tourney {

// The lines of the roster as a front end cut them.
class Lines {
public:
    // How many lines, asked once before any is read: an empty text has one line, and a
    // text that ends with a line break has an empty last line that counts.
    [[nodiscard]] virtual std::size_t Count() const = 0;
    // Hands every line, in order, to `take`.
    virtual void ForEach(const std::function<void(std::string_view)>& take) const = 0;

protected:
    ~Lines() = default;
};

// A UTF-8 text cut as the command line and the page cut it: at LF, one CR before it
// dropped, a byte-order mark at the start skipped.
class TextLines final : public Lines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}
    [[nodiscard]] std::size_t Count() const override;
    void ForEach(const std::function<void(std::string_view)>& take) const override;

private:
    std::string_view text_;
};

// How a later round chooses among the rounds that keep the rules: at random (hosting
// shared, then the seed), or by score (players of equal points meet first, see
// pairing/by_score.h).
enum class PairBy { kRandom, kScore };

// Later rounds: what was played before, and whether a round may repeat some of it when no
// round avoids it all.
struct Earlier {
    const History* history = nullptr;  // null or no rounds: round 1, the engine's draw
    bool allowRepeats = false;
    // When no round avoids every earlier pairing and free round with the fewest pairs that
    // need a host, the round that repeats nothing with the fewest such pairs; before repeats.
    bool allowNeedHost = false;
    PairBy pairBy = PairBy::kRandom;
    // By score: what the results of the earlier rounds earn, for the standings.
    PointScheme points;
    // What the refusal calls the two ways out.
    messages::WaysOut waysOut = messages::kOptionWaysOut;
    // By score: the standings' tie-breaks, which place the players equal on points.
    std::vector<Tiebreak> tiebreaks{kDefaultTiebreaks.begin(), kDefaultTiebreaks.end()};
};

enum class Refusal {
    kNone,
    kTooFewNames,    // fewer than two lines, or fewer than two players
    kDuplicates,     // players entered twice
    kNoRoundAvoids,  // no later round avoids every earlier pairing and free round
    kNoResults,      // by score, but pairs of the latest round have no result
    kTooLarge,       // a list of names would pass the engine's limits (4 GiB, 2^31 - 1 names)
    kOutOfMemory,    // the memory ran out
};

struct Generated {
    Refusal refusal = Refusal::kNone;
    Message message;    // the refusal's
    Pairings pairings;  // the round, when nothing was refused
    // Said beside a round or a refusal, one line each, empty when there is nothing to say:
    std::string warning;  // names that hold blanks or control characters
    std::string notice;   // names of the earlier rounds left out, repeats that were allowed
};

// Empties the engine's lists, checks the line count, takes every line into the roster,
// checks for duplicates and for fewer than two players, then draws: round 1 with the
// engine's draw, later rounds by matching; by score only once every pair of the latest
// round has a result, and with the standings of the earlier rounds over the roster. `readSeed` is
// called once, after the roster is taken and before the draw; never when the roster is refused.
// What the engine throws (std::length_error, std::bad_alloc) comes back as a refusal, with
// every list of the engine emptied and its memory given back, so that the next Generate
// starts afresh.
Generated Generate(const Lines& lines, const std::function<std::uint32_t()>& readSeed,
                   const Earlier& earlier = {});

// The warning about names of the roster that hold blanks where they may not be meant
// (at the start or end, only blanks, before the host marker) or control characters: one
// line with a count and at most five examples, or "" when every name is clean. The names
// are kept as typed.
std::string NameWarning();

}  // namespace vandrel::tourney
