#pragma once

#include <cstdint>

namespace vandrel {

// The Windows C runtime's rand(): state = state * 214013 + 2531011 (mod 2^32),
// yielding (state >> 16) & 0x7FFF. Reproduced here so that a seed gives the same draw
// on every platform.
class Generator {
public:
    explicit Generator(std::uint32_t seed = 1) : state_(seed) {}
    void Seed(std::uint32_t seed) { state_ = seed; }
    int Next();

private:
    std::uint32_t state_;
};

// The calling thread's generator, as the C runtime keeps one state per thread.
Generator& ThreadGenerator();

}  // namespace vandrel
