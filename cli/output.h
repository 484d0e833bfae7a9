#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "options.h"

// The command line's output: the draw in the format asked for, through a buffer.
namespace vandrel::cli {

// Writes all of `text` to `fd`; returns 0 or the errno of the failure.
int WriteAll(int fd, std::string_view text);

// Output through a buffer; remembers the first failure and writes nothing after it.
class BufferedWriter {
public:
    explicit BufferedWriter(int fd);

    void Write(std::string_view text);
    // Returns 0 or the errno of the first failure.
    int Flush();

private:
    int fd_;
    int error_ = 0;
    std::string buffer_;
};

// Writes the draw that draw::DrawAndPair made with `seed`:
// - text: the pairing lines, each ended by LF, or CR LF with `crlf`;
// - csv: RFC 4180, records ended by CR LF: the header host,guest,needs_host, a record per
//   pair, and the free round as a record with an empty guest;
// - json: one object: seed, roster_size, pairs (host, guest, needs_host), free_round (a
//   name or null), its lines ended as for text.
void WriteDraw(Format format, std::uint32_t seed, bool crlf, BufferedWriter& out);

}  // namespace vandrel::cli
