#pragma once

#include <string>
#include <string_view>
#include <vector>

// CSV: RFC 4180 records, fields quoted or not, records ended by CR LF or LF.
namespace vandrel::tourney {

// Reads the next record of `text` into `fields` (one field at least) and takes it off the
// front of `text`; returns "" or what is wrong: messages::kLoneCr, a quote out of place or
// a quoted field without its closing quote.
std::string CsvRecord(std::string_view& text, std::vector<std::string>& fields);

}  // namespace vandrel::tourney
