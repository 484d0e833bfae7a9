#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "name_list.h"

// Draw and pairing over the program-wide roster that intake filled.
namespace vandrel::draw {

// Empties the hosts list, the non-hosts list and the pairing lines.
void Clear();

// Appends each roster entry to the hosts list, or, without its host marker, to the
// non-hosts list.
void Split();
// Seeds the thread's generator and stirs the hosts list, then the non-hosts list.
void Shuffle(std::uint32_t seed);
// Rewrites the roster as the draw order and appends the pairing lines.
void Pair();

// Split, then read the seed, then Shuffle and Pair: the seed is read after the split,
// as the Windows program reads its tick count.
void DrawAndPair(const std::function<std::uint32_t()>& readSeed);

const NameList& HostsList();
const NameList& NonHostsList();
const NameList& PairingLines();

// The pairing lines, each followed by CR LF.
std::string PairingText();

}  // namespace vandrel::draw
