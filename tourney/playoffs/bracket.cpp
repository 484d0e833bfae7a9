#include "bracket.h"

#include <cassert>
#include <charconv>
#include <utility>

namespace vandrel::tourney::playoffs {
namespace {

std::size_t PlacesFor(std::size_t field) {
    std::size_t size = 2;
    while (size < field) {
        size *= 2;
    }
    return size;
}

std::uint32_t Log2(std::size_t size) {
    std::uint32_t k = 0;
    while ((std::size_t{1} << k) < size) {
        ++k;
    }
    assert((std::size_t{1} << k) == size);
    return k;
}

// Adds the games of one round of a part; returns the index of its first game.
class Builder {
public:
    explicit Builder(Bracket& bracket) : bracket_(bracket) {}

    // `feeds(g)` gives game g's two feeds, g from 0.
    template <typename Feeds>
    std::uint32_t AddRound(Part part, std::uint32_t round, std::size_t games,
                           std::uint32_t playRound, Feeds feeds) {
        const auto first = static_cast<std::uint32_t>(bracket_.games.size());
        for (std::size_t g = 0; g < games; ++g) {
            auto [top, bottom] = feeds(g);
            bracket_.games.push_back(
                {Position{part, round, static_cast<std::uint32_t>(g + 1)}, top, bottom, playRound});
        }
        return first;
    }

private:
    Bracket& bracket_;
};

Feed WinnerOf(std::uint32_t game) { return {Feed::Kind::kWinnerOf, game}; }
Feed LoserOf(std::uint32_t game) { return {Feed::Kind::kLoserOf, game}; }

// The games of round `playRound`, of every part, stand together: the builder adds the
// parts round by round rather than part by part.
void SortByPlayRound(Bracket& bracket) {
    const std::vector<BracketGame> built = std::move(bracket.games);
    std::vector<std::uint32_t> newIndex(built.size());
    bracket.games.clear();
    for (std::uint32_t round = 1; round <= bracket.rounds; ++round) {
        for (std::size_t g = 0; g < built.size(); ++g) {
            if (built[g].playRound == round) {
                newIndex[g] = static_cast<std::uint32_t>(bracket.games.size());
                bracket.games.push_back(built[g]);
            }
        }
    }
    assert(bracket.games.size() == built.size());
    for (BracketGame& game : bracket.games) {
        for (Feed* feed : {&game.top, &game.bottom}) {
            if (feed->kind != Feed::Kind::kSeed) {
                feed->value = newIndex[feed->value];
            }
        }
    }
}

// Which game of winners' round j drops its loser into game g (from 0) of the losers'
// round that takes them, of `games` games: the neighbouring game, the one whose winner
// game g's winner meets next. By induction, the players of losers' game g all come from
// the part of the bracket that feeds winners' game g, which the dropped player never
// played in: a losers' game repeats a pairing only in the losers' final, where the loser
// of the winners' final meets whoever is left. Seeds 1 and 2, one in each half, meet in
// the losers' bracket no earlier than that.
std::size_t DropFrom(std::size_t g, std::size_t games) { return games == 1 ? 0 : g ^ 1U; }

}  // namespace

std::string PositionLabel(const Position& position) {
    switch (position.part) {
        case Part::kWinners:
        case Part::kLosers:
            return std::string(position.part == Part::kWinners ? "W" : "L") +
                   std::to_string(position.round) + "-" + std::to_string(position.game);
        case Part::kGrandFinal:
            return "GF";
        case Part::kReset:
            return "GF2";
        case Part::kThirdPlace:
            return "3P";
    }
    return {};
}

bool ParsePositionLabel(std::string_view label, Position& position) {
    for (const auto& [word, part] :
         {std::pair{"GF", Part::kGrandFinal}, std::pair{"GF2", Part::kReset},
          std::pair{"3P", Part::kThirdPlace}}) {
        if (label == word) {
            position = {part, 1, 1};
            return true;
        }
    }
    if (label.size() < 4 || (label[0] != 'W' && label[0] != 'L')) {
        return false;
    }
    const char* end = label.data() + label.size();
    Position read{label[0] == 'W' ? Part::kWinners : Part::kLosers, 0, 0};
    const auto [afterRound, roundError] = std::from_chars(label.data() + 1, end, read.round);
    if (roundError != std::errc{} || afterRound == end || *afterRound != '-' || label[1] == '0') {
        return false;
    }
    const auto [afterGame, gameError] = std::from_chars(afterRound + 1, end, read.game);
    if (gameError != std::errc{} || afterGame != end || afterRound[1] == '0' || read.round == 0 ||
        read.game == 0) {
        return false;
    }
    position = read;
    return true;
}

std::vector<std::uint32_t> SeedOrder(std::size_t size) {
    assert(size >= 2 && (size & (size - 1)) == 0);
    std::vector<std::uint32_t> order{1};
    order.reserve(size);
    for (std::size_t places = 2; places <= size; places *= 2) {
        std::vector<std::uint32_t> doubled;
        doubled.reserve(places);
        for (const std::uint32_t seed : order) {
            doubled.push_back(seed);
            doubled.push_back(static_cast<std::uint32_t>(places + 1 - seed));
        }
        order = std::move(doubled);
    }
    return order;
}

Bracket BuildBracket(std::size_t field, const Options& options) {
    assert(field >= 2);
    Bracket bracket;
    bracket.field = field;
    bracket.size = PlacesFor(field);
    bracket.options = options;
    const std::uint32_t k = Log2(bracket.size);
    const std::vector<std::uint32_t> order = SeedOrder(bracket.size);
    Builder builder(bracket);

    // Winners' rounds; winners[j] is the first game of round j.
    std::vector<std::uint32_t> winners(k + 1);
    winners[1] = builder.AddRound(Part::kWinners, 1, bracket.size / 2, 1, [&](std::size_t g) {
        return std::pair{Feed{Feed::Kind::kSeed, order[2 * g]},
                         Feed{Feed::Kind::kSeed, order[2 * g + 1]}};
    });
    for (std::uint32_t j = 2; j <= k; ++j) {
        const std::uint32_t before = winners[j - 1];
        winners[j] = builder.AddRound(Part::kWinners, j, bracket.size >> j, j, [&](std::size_t g) {
            const auto at = static_cast<std::uint32_t>(before + 2 * g);
            return std::pair{WinnerOf(at), WinnerOf(at + 1)};
        });
    }
    const std::uint32_t final = winners[k];

    if (options.elimination == Elimination::kSingle) {
        bracket.rounds = k;
        if (options.thirdPlace && k >= 2) {
            const std::uint32_t semis = winners[k - 1];
            builder.AddRound(Part::kThirdPlace, 1, 1, k, [&](std::size_t) {
                return std::pair{LoserOf(semis), LoserOf(semis + 1)};
            });
        }
        SortByPlayRound(bracket);
        return bracket;
    }

    // The losers' bracket: round i is played in playoff round i + 1.
    std::uint32_t losersFinal = 0;
    if (k >= 2) {
        std::uint32_t last =
            builder.AddRound(Part::kLosers, 1, bracket.size / 4, 2, [&](std::size_t g) {
                const auto at = static_cast<std::uint32_t>(winners[1] + 2 * g);
                return std::pair{LoserOf(at), LoserOf(at + 1)};
            });
        for (std::uint32_t j = 2; j <= k; ++j) {
            const std::size_t games = bracket.size >> j;
            const std::uint32_t before = last;
            last = builder.AddRound(Part::kLosers, 2 * j - 2, games, 2 * j - 1, [&](std::size_t g) {
                const auto dropped = static_cast<std::uint32_t>(winners[j] + DropFrom(g, games));
                return std::pair{WinnerOf(static_cast<std::uint32_t>(before + g)),
                                 LoserOf(dropped)};
            });
            if (j < k) {
                const std::uint32_t pairs = last;
                last = builder.AddRound(
                    Part::kLosers, 2 * j - 1, games / 2, 2 * j, [&](std::size_t g) {
                        const auto at = static_cast<std::uint32_t>(pairs + 2 * g);
                        return std::pair{WinnerOf(at), WinnerOf(at + 1)};
                    });
            }
        }
        losersFinal = last;
    }
    const Feed losersSide = k >= 2 ? WinnerOf(losersFinal) : LoserOf(final);
    const std::uint32_t grandFinal =
        builder.AddRound(Part::kGrandFinal, 1, 1, 2 * k, [&](std::size_t) {
            return std::pair{WinnerOf(final), losersSide};
        });
    bracket.rounds = 2 * k;
    if (!options.singleGrandFinal) {
        // The same two players again, the grand final's winner named first: the reset is
        // played only when that winner came from the losers' side (see Follow).
        builder.AddRound(Part::kReset, 1, 1, 2 * k + 1, [&](std::size_t) {
            return std::pair{WinnerOf(grandFinal), LoserOf(grandFinal)};
        });
        bracket.rounds = 2 * k + 1;
    }
    SortByPlayRound(bracket);
    return bracket;
}

}  // namespace vandrel::tourney::playoffs
