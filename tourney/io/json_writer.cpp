#include "io/json_writer.h"

namespace vandrel::tourney {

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

}  // namespace vandrel::tourney
