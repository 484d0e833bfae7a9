#pragma once

#include <cstddef>

// A heap that refuses every block above a size while a BlockLimit lives: operator new then
// throws std::bad_alloc, as it does when a device's memory runs out. Its operator new and
// delete replace the C++ runtime's in the test program that links block_limit.cpp.
namespace vandrel::testing {

class BlockLimit {
public:
    explicit BlockLimit(std::size_t largestBlock);
    ~BlockLimit();
    BlockLimit(const BlockLimit&) = delete;
    BlockLimit& operator=(const BlockLimit&) = delete;
};

}  // namespace vandrel::testing
