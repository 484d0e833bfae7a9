// vandrel-cli's allocation functions on Linux: blocks of 2 MiB and more are aligned to
// 2 MiB, and the huge pages they fill are marked for transparent huge pages
// (madvise(MADV_HUGEPAGE); Debian's kernels give huge pages only to memory that asks). A
// million names fill some 50 MiB of fresh memory: in 4 KiB pages that is about 13,000
// page faults, a third of the run's time, and the duplicate index's random look-ups miss
// the TLB besides. Smaller blocks come from malloc as before. Linked into the shipped
// program only: the sanitizers keep their own.
#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

void* TryAllocate(std::size_t size) {
    if (size < kHugePage) {
        return std::malloc(size == 0 ? 1 : size);
    }
    const std::size_t rounded = (size + kHugePage - 1) & ~(kHugePage - 1);
    if (rounded < size) {
        return nullptr;
    }
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (block != nullptr) {
        // A hint: without it, small pages. Only the huge pages that the block fills: a huge
        // page at its end would be resident whole once its first byte is touched, up to
        // 2 MiB for nothing in each block.
        ::madvise(block, size & ~(kHugePage - 1), MADV_HUGEPAGE);
    }
    return block;
}

void* Allocate(std::size_t size) {
    for (;;) {
        if (void* block = TryAllocate(size)) {
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

}  // namespace

// The other forms (arrays, sizes, nothrow) reach these through the C++ runtime's own.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t /*size*/) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t /*size*/) noexcept { std::free(block); }
