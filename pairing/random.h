#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

// The seeded random source of the later rounds.
namespace vandrel::pairing {

// splitmix64: the same numbers from the same seed on every platform and standard library,
// which std::uniform_int_distribution and std::shuffle do not promise.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A number below `bound` (which is not 0), every one equally likely: draws that fall in
    // the incomplete last stretch of 2^64 are drawn again.
    std::uint64_t Below(std::uint64_t bound) {
        const std::uint64_t limit = (0 - bound) % bound;  // 2^64 mod bound
        for (;;) {
            const std::uint64_t x = Next();
            if (x >= limit) {
                return x % bound;
            }
        }
    }

    // Fisher-Yates.
    template <class T>
    void Shuffle(std::span<T> items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            const std::size_t j = static_cast<std::size_t>(Below(i));
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    std::uint64_t state_;
};

}  // namespace vandrel::pairing
