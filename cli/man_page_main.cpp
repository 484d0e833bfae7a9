// Writes the man page at build time: man_page TEMPLATE VERSION OUTPUT.
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "man_page.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: man_page TEMPLATE VERSION OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The iterators read the stream's buffer and leave its state alone, so reaching the end is no
    // failure here; a file that could not be opened is.
    if (!in) {
        std::cerr << "man_page: cannot read " << argv[1] << "\n";
        return 2;
    }
    const std::optional<std::string> written = vandrel::cli::ManPage(page, argv[2]);
    if (!written) {
        std::cerr << "man_page: " << argv[1] << " lacks a line @SYNOPSIS@, @OPTIONS@ or "
                  << "@EXIT_STATUS@\n";
        return 2;
    }
    std::ofstream out(argv[3], std::ios::binary);
    out << *written;
    // Closing first writes out what is still buffered, so the test after it also sees a failure of
    // that last write, such as a full disk.
    out.close();
    if (!out) {
        std::cerr << "man_page: cannot write " << argv[3] << "\n";
        return 2;
    }
    return 0;
}
