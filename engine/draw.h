#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "name_list.h"

// Draw and pairing over the program-wide roster that intake filled.
namespace vandrel::draw {

// The words of the pairing lines: "A vs. B", "C vs. D (need a host)", "E gets a free round."
inline constexpr std::string_view kVersus = " vs. ";
inline constexpr std::string_view kNeedHost = " (need a host)";
inline constexpr std::string_view kFreeRound = " gets a free round.";

// Empties the hosts list, the non-hosts list and the pairing lines.
void Clear();

// Empties every list of the engine in one step: intake's roster and duplicate list, then
// this Clear's. What the last Pair left to be written when first read (the draw order,
// the pairing lines) is dropped unwritten, since nothing can read it any more; the two
// Clears one after the other would write one of them first.
void ClearAll();
// ClearAll, and gives the lists' memory back: for when the memory ran out, and what one
// roster took would crowd out the next.
void ReleaseAll();

// Appends each roster entry to the hosts list, or, without its host marker, to the
// non-hosts list.
void Split();
// Seeds the thread's generator and stirs the hosts list, then the non-hosts list.
void Shuffle(std::uint32_t seed);
// Rewrites the roster as the draw order and appends the pairing lines. The lines are
// written out when first read (PairingLines, PairingText), or before intake or the draw
// next changes a list, so that a front end that lays out the matches itself (MatchAt)
// never pays for them.
void Pair();

// Split, then read the seed, then Shuffle and Pair: the seed is read after the split,
// as the Windows program reads its tick count.
void DrawAndPair(const std::function<std::uint32_t()>& readSeed);

// The draw as matches, for front ends that lay the pairs out themselves: match k, for k
// below MatchCount(), is the pair of the k-th pairing line, the host named first. The
// texts stay valid until the roster or the draw changes.
struct Match {
    std::string_view host;
    std::string_view guest;
    bool needsHost;
};
std::size_t MatchCount();
Match MatchAt(std::size_t k);
// The player who gets the free round, or an empty text when the count is even.
std::string_view FreeRoundPlayer();

const NameList& HostsList();
const NameList& NonHostsList();
const NameList& PairingLines();

// The pairing lines, each followed by CR LF.
std::string PairingText();

}  // namespace vandrel::draw
