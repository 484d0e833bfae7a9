#include "block_limit.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// No limit until a BlockLimit sets one: the test framework allocates before and after.
std::atomic<std::size_t> largestBlock{static_cast<std::size_t>(-1)};

void* Allocate(std::size_t size) {
    if (size > largestBlock.load(std::memory_order_relaxed)) {
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

}  // namespace

namespace vandrel::testing {

BlockLimit::BlockLimit(std::size_t largest) { largestBlock = largest; }

BlockLimit::~BlockLimit() { largestBlock = static_cast<std::size_t>(-1); }

}  // namespace vandrel::testing

// The other forms (nothrow, aligned to the default) reach these through the runtime's own.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t /*size*/) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t /*size*/) noexcept { std::free(block); }
