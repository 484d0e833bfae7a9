#include "generator.h"

namespace vandrel {

int Generator::Next() {
    state_ = state_ * 214013U + 2531011U;  // Unsigned: wraps modulo 2^32.
    return static_cast<int>((state_ >> 16) & 0x7FFFU);
}

Generator& ThreadGenerator() {
    thread_local Generator generator;  // Seeded with 1, as the C runtime's rand() is.
    return generator;
}

}  // namespace vandrel
