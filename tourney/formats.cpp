#include "formats.h"

namespace vandrel::tourney {
namespace {

std::string_view Bool(bool value) { return value ? "true" : "false"; }

// A field quoted when it holds a comma, a quote or a line break; quotes doubled.
void WriteCsvField(std::string_view field, ByteSink& out) {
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

void WriteCsvRecord(std::string_view host, std::string_view guest, bool needsHost, ByteSink& out) {
    WriteCsvField(host, out);
    out.Write(",");
    WriteCsvField(guest, out);
    out.Write(",");
    out.Write(Bool(needsHost));
    out.Write("\r\n");
}

void WriteText(const Pairings& round, std::string_view lineBreak, ByteSink& out) {
    for (std::size_t k = 0; k < round.MatchCount(); ++k) {
        const Match match = round.MatchAt(k);
        out.Write(match.host);
        out.Write(draw::kVersus);
        out.Write(match.guest);
        if (match.needsHost) {
            out.Write(draw::kNeedHost);
        }
        out.Write(lineBreak);
    }
    if (const std::string_view free = round.FreeRound(); !free.empty()) {
        out.Write(free);
        out.Write(draw::kFreeRound);
        out.Write(lineBreak);
    }
}

void WriteCsv(const Pairings& round, ByteSink& out) {
    out.Write(kCsvHeader);
    out.Write("\r\n");
    for (std::size_t k = 0; k < round.MatchCount(); ++k) {
        const Match match = round.MatchAt(k);
        WriteCsvRecord(match.host, match.guest, match.needsHost, out);
    }
    if (const std::string_view free = round.FreeRound(); !free.empty()) {
        WriteCsvRecord(free, "", false, out);
    }
}

// A JSON string. Besides the quote, the backslash and the control characters, U+2028 and
// U+2029 are escaped: JavaScript before ES2019 ends a line at them, even inside a string.
// The bytes between escapes go out in one piece: a round of a million names is mostly
// such bytes.
void WriteJsonString(std::string_view text, ByteSink& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.Write("\"");
    std::size_t plain = 0;  // where the bytes not yet written begin
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\' && byte != 0xE2) {
            continue;
        }
        std::size_t taken = 1;
        char control[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xFU]};
        std::string_view escape(control, sizeof control);
        if (byte == '"') {
            escape = "\\\"";
        } else if (byte == '\\') {
            escape = "\\\\";
        } else if (byte == 0xE2) {
            const std::string_view three = text.substr(i, 3);
            if (three != "\xE2\x80\xA8" && three != "\xE2\x80\xA9") {
                continue;
            }
            escape = three.back() == '\xA8' ? "\\u2028" : "\\u2029";
            taken = 3;
        }
        out.Write(text.substr(plain, i - plain));
        out.Write(escape);
        i += taken - 1;
        plain = i + 1;
    }
    out.Write(text.substr(plain));
    out.Write("\"");
}

void WriteJson(const Pairings& round, std::string_view lineBreak, ByteSink& out) {
    const auto line = [&](std::string_view text) {
        out.Write(text);
        out.Write(lineBreak);
    };
    line("{");
    line("  \"seed\": " + std::to_string(round.Seed()) + ",");
    line("  \"roster_size\": " + std::to_string(round.RosterSize()) + ",");
    const std::size_t matches = round.MatchCount();
    if (matches == 0) {
        line("  \"pairs\": [],");
    } else {
        line("  \"pairs\": [");
        for (std::size_t k = 0; k < matches; ++k) {
            const Match match = round.MatchAt(k);
            out.Write("    {\"host\": ");
            WriteJsonString(match.host, out);
            out.Write(", \"guest\": ");
            WriteJsonString(match.guest, out);
            out.Write(", \"needs_host\": ");
            out.Write(Bool(match.needsHost));
            line(k + 1 < matches ? "}," : "}");
        }
        line("  ],");
    }
    const std::string_view free = round.FreeRound();
    out.Write("  \"free_round\": ");
    if (free.empty()) {
        out.Write("null");
    } else {
        WriteJsonString(free, out);
    }
    out.Write(lineBreak);
    line("}");
}

}  // namespace

void WriteRound(Format format, const Pairings& round, std::string_view lineBreak, ByteSink& out) {
    switch (format) {
        case Format::kText:
            WriteText(round, lineBreak, out);
            break;
        case Format::kCsv:
            WriteCsv(round, out);
            break;
        case Format::kJson:
            WriteJson(round, lineBreak, out);
            break;
    }
}

void WriteTourney(std::span<const std::string> roster, std::span<const std::string> rounds,
                  ByteSink& out) {
    out.Write("{\"format\": \"vandrel-tourney\", \"version\": 1,\n \"roster\": [");
    for (std::size_t i = 0; i < roster.size(); ++i) {
        out.Write(i == 0 ? "" : ", ");
        WriteJsonString(roster[i], out);
    }
    out.Write("],\n \"rounds\": [");
    for (std::size_t k = 0; k < rounds.size(); ++k) {
        std::string_view round = rounds[k];
        while (round.ends_with('\n')) {
            round.remove_suffix(1);
        }
        out.Write(k == 0 ? "\n" : ",\n");
        out.Write(round);
    }
    out.Write("]}\n");
}

}  // namespace vandrel::tourney
