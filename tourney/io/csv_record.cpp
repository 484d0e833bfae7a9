/*
 * Takes one record off the front of a text, byte by byte. `quoted` holds between a field's quotes,
 * where commas and line ends are content, and `wasQuoted` from the opening quote to the next
 * comma.
 */
#include "io/csv_record.h"

#include "messages.h"

namespace vandrel::tourney {

std::string CsvRecord(std::string_view& text, std::vector<std::string>& fields) {
    fields.assign(1, std::string());
    bool quoted = false;
    // Tells a field closed as "" from one not yet begun, both being empty: after it, a further
    // quote or letter is refused.
    bool wasQuoted = false;
    while (!text.empty()) {
        const char c = text.front();
        text.remove_prefix(1);
        if (quoted) {
            if (c != '"') {
                fields.back() += c;
            } else if (!text.empty() && text.front() == '"') {
                fields.back() += '"';
                text.remove_prefix(1);
            } else {
                quoted = false;
            }
        } else if (c == '"' && fields.back().empty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == ',') {
            fields.emplace_back();
            wasQuoted = false;
        } else if (c == '\n' || (c == '\r' && (text.empty() || text.starts_with('\n')))) {
            // A CR that ends the text ends the record too, with no LF to remove.
            if (c == '\r' && !text.empty()) {
                text.remove_prefix(1);
            }
            return {};
        } else if (c == '\r') {
            return std::string(messages::kLoneCr);
        } else if (c == '"' || wasQuoted) {
            return "a quote out of place";
        } else {
            fields.back() += c;
        }
    }
    return quoted ? "a quoted field without its closing quote" : "";
}

}  // namespace vandrel::tourney
