#include "output.h"

#include <cerrno>

#include "draw.h"
#include "intake.h"
#include "platform.h"

namespace vandrel::cli {
namespace {

constexpr std::size_t kWriteSize = std::size_t{64} * 1024;

std::string_view Bool(bool value) { return value ? "true" : "false"; }

// A field quoted when it holds a comma, a quote or a line break; quotes doubled.
void WriteCsvField(std::string_view field, BufferedWriter& out) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.Write(field);
        return;
    }
    out.Write("\"");
    for (std::size_t quote = field.find('"'); quote != std::string_view::npos;
         quote = field.find('"')) {
        out.Write(field.substr(0, quote + 1));
        out.Write("\"");
        field.remove_prefix(quote + 1);
    }
    out.Write(field);
    out.Write("\"");
}

void WriteCsvRecord(std::string_view host, std::string_view guest, bool needsHost,
                    BufferedWriter& out) {
    WriteCsvField(host, out);
    out.Write(",");
    WriteCsvField(guest, out);
    out.Write(",");
    out.Write(Bool(needsHost));
    out.Write("\r\n");
}

// A JSON string. Besides the quote, the backslash and the control characters, U+2028 and
// U+2029 are escaped: JavaScript before ES2019 ends a line at them, even inside a string.
std::string JsonString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '"' || byte == '\\') {
            quoted += '\\';
            quoted += text[i];
        } else if (byte < 0x20) {
            quoted += "\\u00";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xFU];
        } else if (text.substr(i, 3) == "\xE2\x80\xA8" || text.substr(i, 3) == "\xE2\x80\xA9") {
            quoted += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            quoted += text[i];
        }
    }
    quoted += '"';
    return quoted;
}

// The engine's pairing lines, written from the matches as they go out rather than made
// first as a list: a million names would otherwise be copied once more.
void WriteText(std::string_view lineBreak, BufferedWriter& out) {
    for (std::size_t k = 0; k < draw::MatchCount(); ++k) {
        const draw::Match match = draw::MatchAt(k);
        out.Write(match.host);
        out.Write(draw::kVersus);
        out.Write(match.guest);
        if (match.needsHost) {
            out.Write(draw::kNeedHost);
        }
        out.Write(lineBreak);
    }
    if (const std::string_view free = draw::FreeRoundPlayer(); !free.empty()) {
        out.Write(free);
        out.Write(draw::kFreeRound);
        out.Write(lineBreak);
    }
}

void WriteCsv(BufferedWriter& out) {
    out.Write("host,guest,needs_host\r\n");
    for (std::size_t k = 0; k < draw::MatchCount(); ++k) {
        const draw::Match match = draw::MatchAt(k);
        WriteCsvRecord(match.host, match.guest, match.needsHost, out);
    }
    if (const std::string_view free = draw::FreeRoundPlayer(); !free.empty()) {
        WriteCsvRecord(free, "", false, out);
    }
}

void WriteJson(std::uint32_t seed, std::string_view lineBreak, BufferedWriter& out) {
    const auto line = [&](std::string_view text) {
        out.Write(text);
        out.Write(lineBreak);
    };
    line("{");
    line("  \"seed\": " + std::to_string(seed) + ",");
    line("  \"roster_size\": " + std::to_string(intake::Roster().Size()) + ",");
    const std::size_t matches = draw::MatchCount();
    if (matches == 0) {
        line("  \"pairs\": [],");
    } else {
        line("  \"pairs\": [");
        for (std::size_t k = 0; k < matches; ++k) {
            const draw::Match match = draw::MatchAt(k);
            out.Write("    {\"host\": " + JsonString(match.host) +
                      ", \"guest\": " + JsonString(match.guest) + ", \"needs_host\": ");
            out.Write(Bool(match.needsHost));
            line(k + 1 < matches ? "}," : "}");
        }
        line("  ],");
    }
    const std::string_view free = draw::FreeRoundPlayer();
    line("  \"free_round\": " + (free.empty() ? std::string("null") : JsonString(free)));
    line("}");
}

}  // namespace

int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const long long written = platform::WriteSome(fd, text.data(), text.size());
        if (written < 0) {
            return errno;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

BufferedWriter::BufferedWriter(int fd) : fd_(fd) { buffer_.reserve(kWriteSize); }

void BufferedWriter::Write(std::string_view text) {
    if (error_ != 0) {
        return;
    }
    if (buffer_.size() + text.size() > kWriteSize) {
        Flush();
        if (text.size() >= kWriteSize) {
            error_ = WriteAll(fd_, text);
            return;
        }
    }
    buffer_.append(text);
}

int BufferedWriter::Flush() {
    if (error_ == 0 && !buffer_.empty()) {
        error_ = WriteAll(fd_, buffer_);
    }
    buffer_.clear();
    return error_;
}

void WriteDraw(Format format, std::uint32_t seed, bool crlf, BufferedWriter& out) {
    const std::string_view lineBreak = crlf ? "\r\n" : "\n";
    switch (format) {
        case Format::kText:
            WriteText(lineBreak, out);
            break;
        case Format::kCsv:
            WriteCsv(out);
            break;
        case Format::kJson:
            WriteJson(seed, lineBreak, out);
            break;
    }
}

}  // namespace vandrel::cli
