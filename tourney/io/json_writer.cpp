#include "io/json_writer.h"

#include "utf8.h"

namespace vandrel::tourney {

// The bytes between escapes go out in one piece: a round of a million names is mostly
// such bytes. Escaped as \uXXXX: every byte below 0x20, as JSON asks (the tab too), every
// other control character (DEL, C1) as ControlCharacterAt tells them, U+2028 and U+2029.
void WriteJsonString(std::string_view text, ByteSink& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.Write("\"");
    std::size_t plain = 0;  // where the bytes not yet written begin
    char control[] = {'\\', 'u', '0', '0', '0', '0'};
    const auto escaped = [&](unsigned code) {
        control[4] = kHex[code >> 4];
        control[5] = kHex[code & 0xFU];
        return std::string_view(control, sizeof control);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\' && byte != 0x7F && byte != 0xC2 &&
            byte != 0xE2) {
            continue;
        }
        std::size_t taken = 1;
        std::string_view escape;
        if (byte == '"') {
            escape = "\\\"";
        } else if (byte == '\\') {
            escape = "\\\\";
        } else if (byte == 0xC2) {
            if (ControlCharacterAt(text, i) == 0) {
                continue;  // U+00A0 to U+00BF
            }
            escape = escaped(static_cast<unsigned char>(text[i + 1]));
            taken = 2;
        } else if (byte == 0xE2) {
            const std::string_view three = text.substr(i, 3);
            if (three != "\xE2\x80\xA8" && three != "\xE2\x80\xA9") {
                continue;
            }
            escape = three.back() == '\xA8' ? "\\u2028" : "\\u2029";
            taken = 3;
        } else {
            escape = escaped(byte);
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
