/*
 * Recognises a csv round by its header and turns its records into readings. ReadCsvRound takes the
 * header off first, and the header's column count then decides how many fields every later record
 * needs. A record that passes the checks becomes one reading and goes through AddRecord. The first
 * error ends the read, and what was added before it stays in `round` and `names`.
 */
#include "io/csv_round.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "formats.h"
#include "io/csv_record.h"

namespace vandrel::tourney {
namespace {

// Changes ASCII letters only, whatever the locale; other bytes stay as they are.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

// The result column as a spreadsheet may leave it: the word in any case, or empty.
std::optional<Result> CsvResult(std::string_view field) { return ParseResult(Lowered(field)); }

}  // namespace

// The header of today's csv, or the one before results were written.
bool IsCsvRound(std::string_view text) {
    for (const std::string_view header : {kCsvHeader, kCsvHeaderWithoutResult}) {
        // The shorter header is also the start of the longer one, so the byte after the match must
        // end the line.
        if (text.starts_with(header) &&
            (text.size() == header.size() || text[header.size()] == '\r' ||
             text[header.size()] == '\n')) {
            return true;
        }
    }
    return false;
}

std::string ReadCsvRound(std::string_view text, NameStore& names, EarlierRound& round) {
    round.readings.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    names.Reserve(text.size());
    std::vector<std::string> fields;
    if (std::string error = CsvRecord(text, fields); !error.empty()) {
        return "record 1: " + error;  // the header
    }
    const std::size_t columns = fields.size();
    round.carriesResults = columns == 4;
    // The header was record 1. Empty records are counted too, so that the number in a message
    // matches the text.
    for (std::size_t number = 2; !text.empty(); ++number) {
        const std::string where = "record " + std::to_string(number) + ": ";
        if (std::string error = CsvRecord(text, fields); !error.empty()) {
            return where + error;
        }
        if (fields.size() == 1 && fields[0].empty()) {
            continue;  // an empty line
        }
        // fields[2] may be missing from a short record, so it is read only once the count matches;
        // the empty flag is otherwise refused below.
        const std::string flag = fields.size() == columns ? Lowered(fields[2]) : std::string();
        if (fields.size() != columns || fields[0].empty() || (flag != "true" && flag != "false")) {
            return where + "expected " +
                   std::string(columns == 3 ? kCsvHeaderWithoutResult : kCsvHeader) +
                   " (needs_host true or false)";
        }
        Reading reading{names.Add(fields[0]), names.Add(fields[1]), flag == "true"};
        if (columns == 4) {
            const std::optional<Result> result = CsvResult(fields[3]);
            if (!result) {
                return where + "expected the result as host, guest, draw or empty";
            }
            if (reading.guest == kNoName && *result != Result::kNone) {
                return where + "a free round has no result";
            }
            reading.result = *result;
        }
        round.AddRecord(std::span(&reading, 1));
    }
    return {};
}

}  // namespace vandrel::tourney
