#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Earlier rounds' pairings, for --avoid: read from what this command line printed in any
// of its formats, then set against the roster and checked against each new draw.
namespace vandrel::cli {

class EarlierRounds {
public:
    // Reads the pairings in `text` (text, csv or json, told apart by their start). Returns
    // "" or what is wrong with the text, for a message.
    std::string Read(std::string_view text);

    // Keeps the pairs of two players and the free rounds of a player on the roster that
    // intake holds now, before the draw; drops everything read.
    void KeepRosterPlayers();

    // Whether the draw that draw::DrawAndPair made pairs two players who met before
    // (in either order), or gives the free round to a player who had one while a player
    // who had none could have it: one of the players on the side of the draw order (the
    // hosts or the non-hosts) from which the free round is taken.
    [[nodiscard]] bool Repeated() const;

    [[nodiscard]] bool Empty() const { return pairs_.empty() && freeRounds_.empty(); }

private:
    // One way of reading a record: two names, or one name and "" for a free round. A text
    // line may be read in several ways when names hold " vs. ".
    using Reading = std::pair<std::string, std::string>;

    std::string ReadText(std::string_view text);
    std::string ReadCsv(std::string_view text);
    std::string ReadJson(std::string_view text);

    std::vector<std::vector<Reading>> records_;
    std::set<std::pair<std::string, std::string>, std::less<>> pairs_;  // first < second
    std::set<std::string, std::less<>> freeRounds_;
};

}  // namespace vandrel::cli
