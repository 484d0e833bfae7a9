#include <malloc.h>

#include <string_view>
#include <vector>

#include "app.h"

int main(int argc, char** argv) {
    // Blocks of 128 KiB and more get mappings of their own, which go back to the system
    // when freed. glibc starts with this threshold but raises it each time such a block
    // is freed, after which the copies of a line of many megabytes would stay resident.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return vandrel::cli::Run(arguments);
}
