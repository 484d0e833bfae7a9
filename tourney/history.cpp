#include "history.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "draw.h"
#include "formats.h"
#include "intake.h"
#include "line_splitter.h"
#include "pairings.h"
#include "utf8.h"
#include "utf8_encode.h"

namespace vandrel::tourney {
namespace {

using draw::kFreeRound;
using draw::kNeedHost;
using draw::kVersus;

// --- JSON: just enough of RFC 8259 to read what WriteRound and WriteTourney write, and to refuse
// what is not JSON at all.

struct Json {
    enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
    Kind kind = Kind::kNull;
    std::string text;               // a string's value; a number's or literal's text
    std::vector<Json> items;        // an array's values, or an object's
    std::vector<std::string> keys;  // an object's member names, one per item

    [[nodiscard]] const Json* Member(std::string_view name) const {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == name) {
                return &items[i];
            }
        }
        return nullptr;
    }
};

class JsonParser {
public:
    explicit JsonParser(std::string_view text) : text_(text) {}

    // Parses the whole text as one value; returns "" or what is wrong, and where.
    std::string Parse(Json& value) {
        SkipBlanks();
        if (!Value(value, 0)) {
            return Error();
        }
        SkipBlanks();
        if (at_ != text_.size()) {
            fault_ = "text after the JSON value";
            return Error();
        }
        return {};
    }

private:
    static constexpr int kMaxDepth = 64;

    std::string Error() const { return fault_ + " at byte " + std::to_string(at_ + 1); }

    bool Fail(std::string fault) {
        fault_ = std::move(fault);
        return false;
    }

    void SkipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    bool Eat(char c) {
        SkipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool Literal(std::string_view word, std::string& out) {
        if (text_.substr(at_, word.size()) != word) {
            return Fail("not JSON");
        }
        at_ += word.size();
        out.assign(word);
        return true;
    }

    bool Value(Json& value, int depth) {
        if (depth > kMaxDepth) {
            return Fail("JSON nested too deeply");
        }
        SkipBlanks();
        if (at_ == text_.size()) {
            return Fail("the JSON ends early");
        }
        switch (text_[at_]) {
            case '{':
                value.kind = Json::Kind::kObject;
                return Object(value, depth);
            case '[':
                value.kind = Json::Kind::kArray;
                return Array(value, depth);
            case '"':
                value.kind = Json::Kind::kString;
                return String(value.text);
            case 't':
                value.kind = Json::Kind::kBool;
                return Literal("true", value.text);
            case 'f':
                value.kind = Json::Kind::kBool;
                return Literal("false", value.text);
            case 'n':
                value.kind = Json::Kind::kNull;
                return Literal("null", value.text);
            default:
                value.kind = Json::Kind::kNumber;
                return Number(value.text);
        }
    }

    bool Object(Json& value, int depth) {
        ++at_;
        if (Eat('}')) {
            return true;
        }
        do {
            SkipBlanks();
            std::string key;
            if (at_ == text_.size() || text_[at_] != '"') {
                return Fail("expected a member name");
            }
            const std::size_t keyAt = at_;
            if (!String(key)) {
                return false;
            }
            if (std::find(value.keys.begin(), value.keys.end(), key) != value.keys.end()) {
                at_ = keyAt;
                return Fail("the member name \"" + key + "\" twice in one object");
            }
            if (!Eat(':')) {
                return Fail("expected ':'");
            }
            value.keys.push_back(std::move(key));
            value.items.emplace_back();
            if (!Value(value.items.back(), depth + 1)) {
                return false;
            }
        } while (Eat(','));
        return Eat('}') || Fail("expected ',' or '}'");
    }

    bool Array(Json& value, int depth) {
        ++at_;
        if (Eat(']')) {
            return true;
        }
        do {
            value.items.emplace_back();
            if (!Value(value.items.back(), depth + 1)) {
                return false;
            }
        } while (Eat(','));
        return Eat(']') || Fail("expected ',' or ']'");
    }

    bool Number(std::string& out) {
        const std::size_t start = at_;
        while (at_ < text_.size() &&
               std::string_view("+-.0123456789eE").find(text_[at_]) != std::string_view::npos) {
            ++at_;
        }
        out.assign(text_.substr(start, at_ - start));
        return at_ > start || Fail("not JSON");
    }

    std::optional<std::uint32_t> Hex4() {
        if (at_ + 4 > text_.size()) {
            return std::nullopt;
        }
        std::uint32_t unit = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text_[at_++];
            const std::size_t digit =
                std::string_view("0123456789abcdef")
                    .find(static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c));
            if (digit == std::string_view::npos) {
                return std::nullopt;
            }
            unit = unit * 16 + static_cast<std::uint32_t>(digit);
        }
        return unit;
    }

    bool Escape(std::string& out) {
        if (at_ == text_.size()) {
            return Fail("the JSON ends early");
        }
        const char c = text_[at_++];
        const std::string_view from = "\"\\/bfnrt";
        const std::string_view to = "\"\\/\b\f\n\r\t";
        if (const std::size_t k = from.find(c); k != std::string_view::npos) {
            out += to[k];
            return true;
        }
        if (c != 'u') {
            return Fail("invalid escape in a JSON string");
        }
        std::optional<std::uint32_t> code = Hex4();
        if (code && *code >= 0xD800 && *code <= 0xDBFF) {
            std::optional<std::uint32_t> low;
            if (text_.substr(at_, 2) == "\\u") {
                at_ += 2;
                low = Hex4();
            }
            code = low && *low >= 0xDC00 && *low <= 0xDFFF
                       ? std::optional(0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00))
                       : std::nullopt;
        } else if (code && *code >= 0xDC00 && *code <= 0xDFFF) {
            code.reset();
        }
        if (!code) {
            return Fail("invalid \\u escape in a JSON string");
        }
        AppendUtf8(out, *code);
        return true;
    }

    bool String(std::string& out) {
        ++at_;
        for (;;) {
            if (at_ == text_.size()) {
                return Fail("a JSON string without its end");
            }
            const char c = text_[at_++];
            if (c == '"') {
                return true;
            }
            if (c == '\\') {
                if (!Escape(out)) {
                    return false;
                }
            } else if (static_cast<unsigned char>(c) < 0x20) {
                return Fail("a control character in a JSON string");
            } else {
                out += c;
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string fault_;
};

// --- CSV: RFC 4180 records, fields quoted or not, records ended by CR LF or LF.

// A CR that ends no line: a file whose lines end in CR alone would otherwise read as one
// line, and its round be lost without a word.
constexpr std::string_view kLoneCr =
    "a line end of CR alone (save the file with LF or CR LF line ends)";

// Reads the next record into `fields`; returns "" or what is wrong.
std::string CsvRecord(std::string_view& text, std::vector<std::string>& fields) {
    fields.assign(1, std::string());
    bool quoted = false;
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
            if (c == '\r' && !text.empty()) {
                text.remove_prefix(1);
            }
            return {};
        } else if (c == '\r') {
            return std::string(kLoneCr);
        } else if (c == '"' || wasQuoted) {
            return "a quote out of place";
        } else {
            fields.back() += c;
        }
    }
    return quoted ? "a quoted field without its closing quote" : "";
}

}  // namespace

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kTourneyFormat = "vandrel-tourney";

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

// Every way of reading the line: "A gets a free round.", "A vs. B (need a host)" and
// "A vs. B", split at each " vs. " it holds.
std::string ReadText(std::string_view text, EarlierRound& round) {
    std::string error;
    SplitLines(text, [&](std::string_view line) {
        if (line.empty()) {
            return true;
        }
        // A CR at the end of a line is a name's (one before the LF is the line end's).
        if (const std::size_t cr = line.find('\r');
            cr != std::string_view::npos && cr + 1 < line.size()) {
            error =
                "line " + std::to_string(round.records.size() + 1) + ": " + std::string(kLoneCr);
            return false;
        }
        Record readings;
        if (line.ends_with(kFreeRound) && line.size() > kFreeRound.size()) {
            readings.push_back({std::string(line.substr(0, line.size() - kFreeRound.size())),
                                std::string(), false});
        }
        for (const bool needHost : {false, true}) {
            std::string_view pair = line;
            if (needHost) {
                if (!pair.ends_with(kNeedHost)) {
                    continue;
                }
                pair.remove_suffix(kNeedHost.size());
            }
            for (std::size_t at = pair.find(kVersus); at != std::string_view::npos;
                 at = pair.find(kVersus, at + 1)) {
                const std::string_view host = pair.substr(0, at);
                const std::string_view guest = pair.substr(at + kVersus.size());
                if (!host.empty() && !guest.empty()) {
                    readings.push_back({std::string(host), std::string(guest), needHost});
                }
            }
        }
        if (readings.empty()) {
            error = "line " + std::to_string(round.records.size() + 1) +
                    " is not a pairing line ('A vs. B', 'A vs. B (need a host)' or "
                    "'A gets a free round.')";
            return false;
        }
        round.records.push_back(std::move(readings));
        return true;
    });
    return error;
}

// The result column as a spreadsheet may leave it: the word in any case, or empty.
std::optional<Result> CsvResult(std::string_view field) { return ParseResult(Lowered(field)); }

std::string ReadCsv(std::string_view text, EarlierRound& round) {
    std::vector<std::string> fields;
    if (std::string error = CsvRecord(text, fields); !error.empty()) {
        return "record 1: " + error;  // the header
    }
    const std::size_t columns = fields.size();
    for (std::size_t number = 2; !text.empty(); ++number) {
        const std::string where = "record " + std::to_string(number) + ": ";
        if (std::string error = CsvRecord(text, fields); !error.empty()) {
            return where + error;
        }
        if (fields.size() == 1 && fields[0].empty()) {
            continue;  // an empty line
        }
        const std::string flag = fields.size() == columns ? Lowered(fields[2]) : std::string();
        if (fields.size() != columns || fields[0].empty() || (flag != "true" && flag != "false")) {
            return where + "expected " +
                   std::string(columns == 3 ? kCsvHeaderWithoutResult : kCsvHeader) +
                   " (needs_host true or false)";
        }
        Reading reading{fields[0], fields[1], flag == "true"};
        if (columns == 4) {
            const std::optional<Result> result = CsvResult(fields[3]);
            if (!result) {
                return where + "expected the result as host, guest, draw or empty";
            }
            if (reading.guest.empty() && *result != Result::kNone) {
                return where + "a free round has no result";
            }
            reading.result = *result;
        }
        round.records.push_back({std::move(reading)});
    }
    return {};
}

// The seed of a json round: digits only, within a seed's range; else none, which a round
// that does not say how it was drawn is as well.
std::optional<std::uint32_t> SeedOf(const Json* seed) {
    if (seed == nullptr || seed->kind != Json::Kind::kNumber || seed->text.empty() ||
        seed->text.size() > 10 || seed->text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char digit : seed->text) {
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    if (value > kMaxSeed) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// A pair's "result": "host", "guest", "draw", null or absent.
std::optional<Result> JsonResult(const Json* result) {
    if (result == nullptr || result->kind == Json::Kind::kNull) {
        return Result::kNone;
    }
    if (result->kind != Json::Kind::kString || result->text.empty()) {
        return std::nullopt;
    }
    return ParseResult(result->text);
}

// A round as the json format writes it: {"pairs": [{"host", "guest", "needs_host",
// "result"}...], "free_round": name or null}.
std::string ReadJsonRound(const Json& root, EarlierRound& round) {
    const Json* pairs = root.Member("pairs");
    const Json* free = root.Member("free_round");
    if (root.kind != Json::Kind::kObject || pairs == nullptr || pairs->kind != Json::Kind::kArray) {
        return "expected an object with \"pairs\": [...]";
    }
    for (const Json& pair : pairs->items) {
        const Json* host = pair.Member("host");
        const Json* guest = pair.Member("guest");
        const Json* needsHost = pair.Member("needs_host");
        if (host == nullptr || guest == nullptr || host->kind != Json::Kind::kString ||
            guest->kind != Json::Kind::kString || host->text.empty() || guest->text.empty()) {
            return "expected each pair as {\"host\": \"...\", \"guest\": \"...\"}";
        }
        if (needsHost != nullptr && needsHost->kind != Json::Kind::kBool) {
            return "expected \"needs_host\" as true or false";
        }
        const std::optional<Result> result = JsonResult(pair.Member("result"));
        if (!result) {
            return "expected \"result\" as \"host\", \"guest\", \"draw\" or null";
        }
        round.records.push_back({Reading{
            host->text, guest->text, needsHost != nullptr && needsHost->text == "true", *result}});
    }
    if (free != nullptr && free->kind == Json::Kind::kString && !free->text.empty()) {
        round.records.push_back({Reading{free->text, std::string(), false}});
    } else if (free != nullptr && free->kind != Json::Kind::kNull) {
        return "expected \"free_round\" as a name or null";
    }
    round.seed = SeedOf(root.Member("seed"));
    return {};
}

// "points": {"win": 1, "draw": 0.5, "loss": 0, "free_round": 1}.
std::string ReadPoints(const Json& points, PointScheme& scheme) {
    const std::string wrong =
        "expected \"points\" as {\"win\", \"draw\", \"loss\", \"free_round\"}, each a "
        "whole or half number from 0 to " +
        std::to_string(kMostPoints);
    if (points.kind != Json::Kind::kObject) {
        return wrong;
    }
    const std::pair<std::string_view, Points*> members[] = {{"win", &scheme.win},
                                                            {"draw", &scheme.draw},
                                                            {"loss", &scheme.loss},
                                                            {"free_round", &scheme.freeRound}};
    for (const auto& [key, value] : members) {
        const Json* member = points.Member(key);
        const std::optional<Points> read = member != nullptr && member->kind == Json::Kind::kNumber
                                               ? ParseGamePoints(member->text)
                                               : std::nullopt;
        if (!read) {
            return wrong;
        }
        *value = *read;
    }
    return {};
}

// A positive whole JSON number, digits only.
std::optional<std::size_t> RoundNumber(const Json* value) {
    if (value == nullptr || value->kind != Json::Kind::kNumber || value->text.empty() ||
        value->text.size() > 9 || value->text.front() == '0' ||
        value->text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    // Read digit by digit: std::stoul would bring its error path (a formatted message) into
    // the page's module for digits that were checked above.
    std::size_t number = 0;
    for (const char digit : value->text) {
        number = number * 10 + static_cast<std::size_t>(digit - '0');
    }
    return number;
}

std::string ReadRenames(const Json& renames, std::vector<Rename>& read) {
    const std::string wrong =
        "expected \"renames\" as [{\"from\": \"...\", \"to\": \"...\", \"before_round\": "
        "N}...]";
    if (renames.kind != Json::Kind::kArray) {
        return wrong;
    }
    for (const Json& rename : renames.items) {
        const Json* from = rename.Member("from");
        const Json* to = rename.Member("to");
        const std::optional<std::size_t> before = RoundNumber(rename.Member("before_round"));
        if (from == nullptr || to == nullptr || from->kind != Json::Kind::kString ||
            to->kind != Json::Kind::kString || !before) {
            return wrong;
        }
        read.push_back({from->text, to->text, *before});
    }
    return {};
}

std::string RenameText(const Rename& rename) {
    return "the rename of \"" + rename.from + "\" to \"" + rename.to + "\"";
}

// A name renamed away is never given back: then a rename finds nobody to rename when the
// renamed rounds are read again, and a file reads the same whether its rounds hold the
// names as played or as renamed.
std::string GivesBack(const Rename& rename, std::span<const Rename> earlier) {
    for (const Rename& before : earlier) {
        if (before.from == rename.to) {
            return RenameText(rename) + ": \"" + rename.to + "\" was renamed to \"" + before.to +
                   "\" before";
        }
    }
    return {};
}

std::string Source(std::string_view source) {
    return source.empty() ? std::string("an earlier file") : std::string(source);
}

// A player named twice in one round: in two records, or as both players of a pair. Only
// records that read one way name players for sure.
std::string NamedTwice(const EarlierRound& round) {
    std::unordered_set<std::string_view> named;
    for (const Record& record : round.records) {
        if (record.size() != 1) {
            continue;
        }
        const Reading& reading = record.front();
        for (const std::string* name : {&reading.host, &reading.guest}) {
            if (!name->empty() && !named.insert(*name).second) {
                return "the round names '" + *name + "' twice";
            }
        }
    }
    return {};
}

// A round is the same as another when both carry the same seed and the same records: a
// later round may repeat every pair of an earlier one, but not with its seed as well.
std::string SameRoundTwice(std::span<const EarlierRound> read,
                           std::span<const EarlierRound> before) {
    std::unordered_multimap<std::uint32_t, const EarlierRound*> bySeed;
    const auto check = [&](const EarlierRound& round) -> std::string {
        if (!round.seed.has_value()) {
            return {};
        }
        const auto [first, last] = bySeed.equal_range(*round.seed);
        for (auto at = first; at != last; ++at) {
            if (at->second->records == round.records) {
                return round.place + " is " + at->second->place +
                       " again (the same seed and pairs): each round counts once";
            }
        }
        bySeed.emplace(*round.seed, &round);
        return {};
    };
    for (const EarlierRound& round : before) {
        check(round);
    }
    for (const EarlierRound& round : read) {
        if (std::string error = check(round); !error.empty()) {
            return error;
        }
    }
    return {};
}

// A round read from a file of one round: checked, then added.
std::string AddRound(EarlierRound round, History& history, std::string_view source) {
    if (std::string error = NamedTwice(round); !error.empty()) {
        return error;
    }
    round.place = Source(source);
    if (std::string error = SameRoundTwice(std::span(&round, 1), history.rounds); !error.empty()) {
        return error;
    }
    history.rounds.push_back(std::move(round));
    return {};
}

std::string ReadTourney(const Json& root, History& history, std::string_view source) {
    const Json* version = root.Member("version");
    const Json* roster = root.Member("roster");
    const Json* rounds = root.Member("rounds");
    if (version == nullptr || version->kind != Json::Kind::kNumber ||
        (version->text != "1" && version->text != "2")) {
        return "a tourney file of a version this program does not know";
    }
    if (roster == nullptr || roster->kind != Json::Kind::kArray || rounds == nullptr ||
        rounds->kind != Json::Kind::kArray) {
        return "expected a tourney file with \"roster\": [...] and \"rounds\": [...]";
    }
    std::vector<std::string> names;
    for (const Json& name : roster->items) {
        if (name.kind != Json::Kind::kString) {
            return "expected the roster as a list of names";
        }
        names.push_back(name.text);
    }
    // Version 1 knows no title, points or renames.
    const bool two = version->text == "2";
    const Json* title = two ? root.Member("name") : nullptr;
    if (title != nullptr && title->kind != Json::Kind::kString &&
        title->kind != Json::Kind::kNull) {
        return "expected \"name\" as a text";
    }
    std::optional<PointScheme> points;
    if (const Json* member = two ? root.Member("points") : nullptr; member != nullptr) {
        if (std::string error = ReadPoints(*member, points.emplace()); !error.empty()) {
            return error;
        }
    }
    if (points && history.points && *points != *history.points) {
        return "its points (" + FormatPointScheme(*points) + ") are not those of the tourney " +
               "file read before it (" + FormatPointScheme(*history.points) + ")";
    }
    std::vector<Rename> renames;
    if (const Json* member = two ? root.Member("renames") : nullptr; member != nullptr) {
        if (std::string error = ReadRenames(*member, renames); !error.empty()) {
            return error;
        }
    }
    std::vector<EarlierRound> read(rounds->items.size());
    for (std::size_t k = 0; k < read.size(); ++k) {
        std::string error = ReadJsonRound(rounds->items[k], read[k]);
        if (error.empty()) {
            error = NamedTwice(read[k]);
        }
        if (!error.empty()) {
            return "round " + std::to_string(k + 1) + ": " + error;
        }
        read[k].place = "round " + std::to_string(k + 1) + " of " + Source(source);
    }
    if (std::string error = SameRoundTwice(read, history.rounds); !error.empty()) {
        return error;
    }
    for (std::size_t i = 0; i < renames.size(); ++i) {
        std::string error = GivesBack(renames[i], std::span(renames).first(i));
        if (error.empty()) {
            error = ApplyRename(renames[i], read);
        }
        if (!error.empty()) {
            return error;
        }
    }
    history.roster = std::move(names);
    history.tourneyFile = true;
    for (EarlierRound& round : read) {
        history.rounds.push_back(std::move(round));
    }
    if (title != nullptr && title->kind == Json::Kind::kString) {
        history.name = title->text;
    }
    if (points) {
        history.points = points;
    }
    history.renames.insert(history.renames.end(), renames.begin(), renames.end());
    return {};
}

std::string ReadJson(std::string_view text, History& history, std::string_view source) {
    Json root;
    if (std::string error = JsonParser(text).Parse(root); !error.empty()) {
        return error;
    }
    if (const Json* format = root.Member("format"); format != nullptr) {
        if (format->kind != Json::Kind::kString || format->text != kTourneyFormat) {
            return "expected \"format\": \"vandrel-tourney\"";
        }
        return ReadTourney(root, history, source);
    }
    EarlierRound round;
    if (std::string error = ReadJsonRound(root, round); !error.empty()) {
        return error;
    }
    return AddRound(std::move(round), history, source);
}

// The header of today's csv, or the one before results were written.
bool StartsCsv(std::string_view text) {
    for (const std::string_view header : {kCsvHeader, kCsvHeaderWithoutResult}) {
        if (text.starts_with(header) &&
            (text.size() == header.size() || text[header.size()] == '\r' ||
             text[header.size()] == '\n')) {
            return true;
        }
    }
    return false;
}

// Whether `name` plays in `reading`.
bool Plays(const Reading& reading, std::string_view name) {
    return reading.host == name || (!reading.guest.empty() && reading.guest == name);
}

}  // namespace

std::string ReadRounds(std::string_view text, History& history, std::string_view source) {
    if (const Utf8Check check = CheckUtf8(text); !check.Ok()) {
        return "byte " + std::to_string(check.offset + 1) + " is not UTF-8 text (" +
               std::string(DescribeUtf8Fault(check.fault)) + ")";
    }
    if (text.starts_with(kBom)) {
        text.remove_prefix(kBom.size());
    }
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start != std::string_view::npos && text[start] == '{') {
        // A text round whose first host starts with '{' is no JSON: read it as text when
        // it is not JSON and reads as text.
        std::string jsonError = ReadJson(text, history, source);
        if (jsonError.empty()) {
            return {};
        }
        EarlierRound round;
        if (ReadText(text, round).empty()) {
            std::string error = AddRound(std::move(round), history, source);
            history.textRounds += error.empty() ? 1 : 0;
            return error;
        }
        return jsonError;
    }
    EarlierRound round;
    const bool csv = StartsCsv(text);
    std::string error = csv ? ReadCsv(text, round) : ReadText(text, round);
    if (!error.empty()) {
        return error;
    }
    error = AddRound(std::move(round), history, source);
    history.textRounds += error.empty() && !csv ? 1 : 0;
    return error;
}

std::string ApplyRename(const Rename& rename, std::span<EarlierRound> rounds) {
    const std::string what = RenameText(rename);
    if (rename.from.empty() || rename.to.empty() || rename.from == rename.to) {
        return what + " needs two different names";
    }
    if (rename.beforeRound == 0) {
        return what + " needs the round it comes before, from 1";
    }
    const std::size_t upTo = std::min(rename.beforeRound - 1, rounds.size());
    // A rename that finds nobody to rename changes nothing, so a file whose rounds were
    // renamed already reads the same again; one that does find the player must not make
    // two players one.
    bool found = false;
    for (std::size_t k = 0; k < upTo; ++k) {
        for (const Record& record : rounds[k].records) {
            for (const Reading& reading : record) {
                found = found || Plays(reading, rename.from);
            }
        }
    }
    for (std::size_t k = 0; k < upTo && found; ++k) {
        for (const Record& record : rounds[k].records) {
            for (const Reading& reading : record) {
                if (Plays(reading, rename.to)) {
                    return what + ": \"" + rename.to + "\" already plays in round " +
                           std::to_string(k + 1);
                }
            }
        }
    }
    for (std::size_t k = 0; k < upTo && found; ++k) {
        for (Record& record : rounds[k].records) {
            for (Reading& reading : record) {
                for (std::string* name : {&reading.host, &reading.guest}) {
                    if (*name == rename.from) {
                        *name = rename.to;
                    }
                }
            }
        }
    }
    return {};
}

std::string RenamePlayer(History& history, const Rename& rename) {
    std::string error = GivesBack(rename, history.renames);
    if (error.empty()) {
        error = ApplyRename(rename, history.rounds);
    }
    if (!error.empty()) {
        return error;
    }
    for (std::string& entry : history.roster) {
        const bool marked = entry.size() > 1 && entry.ends_with(intake::kHostMarker);
        if (std::string_view(entry).substr(0, entry.size() - (marked ? 1 : 0)) == rename.from) {
            entry = rename.to + (marked ? std::string(1, intake::kHostMarker) : std::string());
        }
    }
    history.renames.push_back(rename);
    return {};
}

}  // namespace vandrel::tourney
