#pragma once

#include <cstdint>
#include <cstring>

// Eight bytes at a time: the scans over every byte of a long roster (the UTF-8 check, the
// names' warning) first ask a whole word whether any of its bytes needs a closer look.
namespace vandrel::tourney::words {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// The 8 bytes at `bytes`, in the machine's order (the tests below look at every byte alike).
inline std::uint64_t Load(const void* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Whether any byte of the word is below `n`, which is at most 0x80.
inline bool AnyBelow(std::uint64_t word, std::uint64_t n) {
    return ((word - kOnes * n) & ~word & kHighBits) != 0;
}

inline bool AnyEqual(std::uint64_t word, std::uint64_t value) {
    return AnyBelow(word ^ (kOnes * value), 1);
}

// Whether any byte is 0x80 or above: not ASCII.
inline bool AnyHigh(std::uint64_t word) { return (word & kHighBits) != 0; }

}  // namespace vandrel::tourney::words
