#include "history.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include "formats.h"
#include "intake.h"
#include "line_splitter.h"
#include "pairings.h"
#include "utf8.h"
#include "utf8_encode.h"

namespace vandrel::tourney {
namespace {

// --- JSON: just enough of RFC 8259 to read what WriteRound and WriteTourney write, and to refuse
// what is not JSON at all.
//
// A round of a million pairs is four million values. The parser keeps each value as a node of 16
// bytes, where it starts in the text and which nodes are its members, and decodes a string
// only when it is asked for: the nodes take about as much memory as the text, where a tree of
// strings and vectors took some 13 times as much.

struct JsonNode {
    enum class Kind : std::uint8_t { kNull, kBool, kNumber, kString, kArray, kObject };
    std::uint32_t at = 0;    // its first byte: a string's opening quote
    std::uint32_t key = 0;   // a member's name's opening quote; 0 in an array (never a key)
    std::uint32_t next = 0;  // the node after its members: its members are the nodes between
    Kind kind = Kind::kNull;
};
static_assert(sizeof(JsonNode) == 16);

// Reads a JSON string, from its opening quote, into `out` (when not null); false and
// `fault` set when it is no string.
class JsonStringReader {
public:
    JsonStringReader(std::string_view text, std::size_t at) : text_(text), at_(at) {}

    bool String(std::string* out) {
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
            } else if (out != nullptr) {
                *out += c;
            }
        }
    }

protected:
    bool Fail(std::string fault) {
        fault_ = std::move(fault);
        return false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string fault_;

private:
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

    bool Escape(std::string* out) {
        if (at_ == text_.size()) {
            return Fail("the JSON ends early");
        }
        const char c = text_[at_++];
        const std::string_view from = "\"\\/bfnrt";
        const std::string_view to = "\"\\/\b\f\n\r\t";
        if (const std::size_t k = from.find(c); k != std::string_view::npos) {
            if (out != nullptr) {
                *out += to[k];
            }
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
        if (out != nullptr) {
            AppendUtf8(*out, *code);
        }
        return true;
    }
};

// The decoded string whose opening quote is at `at`, which the parser has checked.
std::string JsonString(std::string_view text, std::size_t at) {
    std::string out;
    [[maybe_unused]] const bool read = JsonStringReader(text, at).String(&out);
    assert(read);
    return out;
}

// Whether the string whose opening quote is at `at` decodes to `name`: compared in place
// unless it holds an escape.
bool JsonStringIs(std::string_view text, std::size_t at, std::string_view name) {
    bool same = true;
    for (std::size_t k = 0;; ++k) {
        const char c = text[at + 1 + k];
        if (c == '\\') {
            return JsonString(text, at) == name;
        }
        if (c == '"') {
            return same && k == name.size();
        }
        same = same && k < name.size() && c == name[k];
    }
}

constexpr std::string_view kNumberBytes = "+-.0123456789eE";

// A value of a parsed document, or no value (a member that is not there).
class Json {
public:
    using Kind = JsonNode::Kind;

    Json() = default;
    Json(std::string_view text, std::span<const JsonNode> nodes, std::uint32_t index)
        : text_(text), nodes_(nodes), index_(index) {}

    [[nodiscard]] bool Absent() const { return nodes_.empty(); }
    [[nodiscard]] Kind kind() const { return Node().kind; }

    // A string's value; a number's or literal's text.
    [[nodiscard]] std::string Text() const {
        const JsonNode& node = Node();
        switch (node.kind) {
            case Kind::kString:
                return JsonString(text_, node.at);
            case Kind::kNumber: {
                const std::size_t end = text_.find_first_not_of(kNumberBytes, node.at);
                return std::string(text_.substr(node.at, end - node.at));
            }
            case Kind::kBool:
                return text_[node.at] == 't' ? "true" : "false";
            case Kind::kNull:
                return "null";
            default:
                return {};
        }
    }

    // An object's member; absent when there is none of that name, or no object.
    [[nodiscard]] Json Member(std::string_view name) const {
        if (kind() != Kind::kObject) {
            return {};
        }
        for (const Json item : Items()) {
            if (JsonStringIs(text_, item.Node().key, name)) {
                return item;
            }
        }
        return {};
    }

    // An array's values, or an object's, in order.
    class Iterator {
    public:
        Iterator(const Json& parent, std::uint32_t index) : parent_(&parent), index_(index) {}
        Json operator*() const { return {parent_->text_, parent_->nodes_, index_}; }
        Iterator& operator++() {
            index_ = parent_->nodes_[index_].next;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const Json* parent_;
        std::uint32_t index_;
    };
    struct ItemRange {
        Iterator first;
        Iterator last;
        [[nodiscard]] Iterator begin() const { return first; }
        [[nodiscard]] Iterator end() const { return last; }
    };
    [[nodiscard]] ItemRange Items() const {
        return {Iterator(*this, index_ + 1), Iterator(*this, Node().next)};
    }
    [[nodiscard]] std::size_t Count() const {
        std::size_t count = 0;
        for ([[maybe_unused]] const Json item : Items()) {
            ++count;
        }
        return count;
    }

private:
    [[nodiscard]] const JsonNode& Node() const { return nodes_[index_]; }

    std::string_view text_;
    std::span<const JsonNode> nodes_;
    std::uint32_t index_ = 0;
};

class JsonParser : private JsonStringReader {
public:
    explicit JsonParser(std::string_view text) : JsonStringReader(text, 0) {}

    // Parses the whole text as one value; returns "" or what is wrong, and where. The
    // nodes index the text: both must outlive the value.
    std::string Parse(std::vector<JsonNode>& nodes) {
        nodes_ = &nodes;
        nodes.clear();
        // Room for every node at once: grown by doubling, the nodes would be copied at
        // twice their size. What is not filled is never touched, and costs no memory.
        nodes.reserve(MostNodes());
        SkipBlanks();
        if (!Value(0, 0)) {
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

    // At most one node for the root, one per ':' and ',' and one per '[' outside strings.
    [[nodiscard]] std::size_t MostNodes() const {
        std::size_t count = 1;
        bool inString = false;
        for (std::size_t k = 0; k < text_.size(); ++k) {
            const char c = text_[k];
            if (inString) {
                k += c == '\\' ? 1 : 0;
                inString = c != '"';
            } else {
                inString = c == '"';
                count += c == ':' || c == ',' || c == '[' ? 1 : 0;
            }
        }
        return count;
    }

    std::string Error() const { return fault_ + " at byte " + std::to_string(at_ + 1); }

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

    bool Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) {
            return Fail("not JSON");
        }
        at_ += word.size();
        return true;
    }

    // Parses a value into a node and its members; `key`, a member's name's quote, or 0.
    bool Value(int depth, std::uint32_t key) {
        if (depth > kMaxDepth) {
            return Fail("JSON nested too deeply");
        }
        SkipBlanks();
        if (at_ == text_.size()) {
            return Fail("the JSON ends early");
        }
        const std::size_t index = nodes_->size();
        nodes_->push_back({static_cast<std::uint32_t>(at_), key, 0, Json::Kind::kNull});
        Json::Kind kind = Json::Kind::kNumber;
        bool parsed = false;
        switch (text_[at_]) {
            case '{':
                kind = Json::Kind::kObject;
                parsed = Object(index, depth);
                break;
            case '[':
                kind = Json::Kind::kArray;
                parsed = Array(depth);
                break;
            case '"':
                kind = Json::Kind::kString;
                parsed = String(nullptr);
                break;
            case 't':
            case 'f':
                kind = Json::Kind::kBool;
                parsed = Literal(text_[at_] == 't' ? "true" : "false");
                break;
            case 'n':
                kind = Json::Kind::kNull;
                parsed = Literal("null");
                break;
            default:
                parsed = Number();
                break;
        }
        (*nodes_)[index].kind = kind;
        (*nodes_)[index].next = static_cast<std::uint32_t>(nodes_->size());
        return parsed;
    }

    // Whether the object at `index` has a member named `key` before its last.
    [[nodiscard]] bool HasMember(std::size_t index, std::string_view key) const {
        for (std::size_t member = index + 1; member < nodes_->size();
             member = (*nodes_)[member].next) {
            if (JsonStringIs(text_, (*nodes_)[member].key, key)) {
                return true;
            }
        }
        return false;
    }

    bool Object(std::size_t index, int depth) {
        ++at_;
        if (Eat('}')) {
            return true;
        }
        do {
            SkipBlanks();
            if (at_ == text_.size() || text_[at_] != '"') {
                return Fail("expected a member name");
            }
            const std::size_t keyAt = at_;
            std::string key;
            if (!String(&key)) {
                return false;
            }
            if (HasMember(index, key)) {
                at_ = keyAt;
                return Fail("the member name \"" + key + "\" twice in one object");
            }
            if (!Eat(':')) {
                return Fail("expected ':'");
            }
            if (!Value(depth + 1, static_cast<std::uint32_t>(keyAt))) {
                return false;
            }
        } while (Eat(','));
        return Eat('}') || Fail("expected ',' or '}'");
    }

    bool Array(int depth) {
        ++at_;
        if (Eat(']')) {
            return true;
        }
        do {
            if (!Value(depth + 1, 0)) {
                return false;
            }
        } while (Eat(','));
        return Eat(']') || Fail("expected ',' or ']'");
    }

    bool Number() {
        const std::size_t start = at_;
        while (at_ < text_.size() && kNumberBytes.find(text_[at_]) != std::string_view::npos) {
            ++at_;
        }
        return at_ > start || Fail("not JSON");
    }

    std::vector<JsonNode>* nodes_ = nullptr;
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
std::string ReadText(std::string_view text, NameStore& names, EarlierRound& round) {
    std::string error;
    round.readings.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
                           1);
    names.Reserve(text.size());
    std::size_t records = 0;
    std::vector<Reading> readings;
    SplitLines(text, [&](std::string_view line) {
        if (line.empty()) {
            return true;
        }
        // A CR at the end of a line is a name's (one before the LF is the line end's).
        if (const std::size_t cr = line.find('\r');
            cr != std::string_view::npos && cr + 1 < line.size()) {
            error = "line " + std::to_string(records + 1) + ": " + std::string(kLoneCr);
            return false;
        }
        readings.clear();
        if (line.ends_with(kFreeRound) && line.size() > kFreeRound.size()) {
            readings.push_back(
                {names.Add(line.substr(0, line.size() - kFreeRound.size())), kNoName, false});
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
                    readings.push_back({names.Add(host), names.Add(guest), needHost});
                }
            }
        }
        if (readings.empty()) {
            error = "line " + std::to_string(records + 1) + " is not a pairing line ('" +
                    PairingLine("A", "B", false) + "', '" + PairingLine("A", "B", true) + "' or '" +
                    FreeRoundLine("A") + "')";
            return false;
        }
        round.AddRecord(readings);
        ++records;
        return true;
    });
    return error;
}

// The result column as a spreadsheet may leave it: the word in any case, or empty.
std::optional<Result> CsvResult(std::string_view field) { return ParseResult(Lowered(field)); }

std::string ReadCsv(std::string_view text, NameStore& names, EarlierRound& round) {
    round.readings.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    names.Reserve(text.size());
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

// The seed of a json round: digits only, within a seed's range; else none, which a round
// that does not say how it was drawn is as well.
std::optional<std::uint32_t> SeedOf(const Json& seed) {
    const std::string text =
        seed.Absent() || seed.kind() != Json::Kind::kNumber ? std::string() : seed.Text();
    if (text.empty() || text.size() > 10 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char digit : text) {
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    if (value > kMaxSeed) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// A pair's "result": "host", "guest", "draw", null or absent.
std::optional<Result> JsonResult(const Json& result) {
    if (result.Absent() || result.kind() == Json::Kind::kNull) {
        return Result::kNone;
    }
    const std::string word = result.kind() == Json::Kind::kString ? result.Text() : std::string();
    if (word.empty()) {
        return std::nullopt;
    }
    return ParseResult(word);
}

// A string's value; "" when `value` is absent or no string.
std::string NameIn(const Json& value) {
    return !value.Absent() && value.kind() == Json::Kind::kString ? value.Text() : std::string();
}

// A round as the json format writes it: {"pairs": [{"host", "guest", "needs_host",
// "result"}...], "free_round": name or null}.
std::string ReadJsonRound(const Json& root, NameStore& names, EarlierRound& round) {
    const Json pairs = root.Member("pairs");
    const Json free = root.Member("free_round");
    if (root.kind() != Json::Kind::kObject || pairs.Absent() ||
        pairs.kind() != Json::Kind::kArray) {
        return "expected an object with \"pairs\": [...]";
    }
    round.readings.reserve(pairs.Count() + 1);
    for (const Json pair : pairs.Items()) {
        const std::string hostName = NameIn(pair.Member("host"));
        const std::string guestName = NameIn(pair.Member("guest"));
        const Json needsHost = pair.Member("needs_host");
        if (hostName.empty() || guestName.empty()) {
            return "expected each pair as {\"host\": \"...\", \"guest\": \"...\"}";
        }
        if (!needsHost.Absent() && needsHost.kind() != Json::Kind::kBool) {
            return "expected \"needs_host\" as true or false";
        }
        const std::optional<Result> result = JsonResult(pair.Member("result"));
        if (!result) {
            return "expected \"result\" as \"host\", \"guest\", \"draw\" or null";
        }
        const Reading reading{names.Add(hostName), names.Add(guestName),
                              !needsHost.Absent() && needsHost.Text() == "true", *result};
        round.AddRecord(std::span(&reading, 1));
    }
    const std::string freeName = NameIn(free);
    if (!freeName.empty()) {
        const Reading reading{names.Add(freeName), kNoName, false};
        round.AddRecord(std::span(&reading, 1));
    } else if (!free.Absent() && free.kind() != Json::Kind::kNull) {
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
    if (points.kind() != Json::Kind::kObject) {
        return wrong;
    }
    const std::pair<std::string_view, Points*> members[] = {{"win", &scheme.win},
                                                            {"draw", &scheme.draw},
                                                            {"loss", &scheme.loss},
                                                            {"free_round", &scheme.freeRound}};
    for (const auto& [key, value] : members) {
        const Json member = points.Member(key);
        const std::optional<Points> read = !member.Absent() && member.kind() == Json::Kind::kNumber
                                               ? ParseGamePoints(member.Text())
                                               : std::nullopt;
        if (!read) {
            return wrong;
        }
        *value = *read;
    }
    return {};
}

// A positive whole JSON number, digits only.
std::optional<std::size_t> RoundNumber(const Json& value) {
    const std::string text =
        value.Absent() || value.kind() != Json::Kind::kNumber ? std::string() : value.Text();
    if (text.empty() || text.size() > 9 || text.front() == '0' ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    // Read digit by digit: std::stoul would bring its error path (a formatted message) into
    // the page's module for digits that were checked above.
    std::size_t number = 0;
    for (const char digit : text) {
        number = number * 10 + static_cast<std::size_t>(digit - '0');
    }
    return number;
}

std::string ReadRenames(const Json& renames, std::vector<Rename>& read) {
    const std::string wrong =
        "expected \"renames\" as [{\"from\": \"...\", \"to\": \"...\", \"before_round\": "
        "N}...]";
    if (renames.kind() != Json::Kind::kArray) {
        return wrong;
    }
    for (const Json rename : renames.Items()) {
        const Json from = rename.Member("from");
        const Json to = rename.Member("to");
        const std::optional<std::size_t> before = RoundNumber(rename.Member("before_round"));
        if (from.Absent() || to.Absent() || from.kind() != Json::Kind::kString ||
            to.kind() != Json::Kind::kString || !before) {
            return wrong;
        }
        read.push_back({from.Text(), to.Text(), *before});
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
// records that read one way name players for sure. `named` flags no name, and is given
// back so.
std::string NamedTwice(const EarlierRound& round, const NameStore& names, NameFlags& named) {
    named.Fit(names);
    std::string error;
    for (const Record record : round.Records()) {
        if (record.size() != 1) {
            continue;
        }
        for (const NameRef name : {record.front().host, record.front().guest}) {
            if (name != kNoName && named.Test(name) && error.empty()) {
                error = "the round names '" + std::string(names[name]) + "' twice";
            }
            named.Set(name);
        }
    }
    for (const Reading& reading : round.readings) {
        named.Clear(reading.host);
        named.Clear(reading.guest);
    }
    return error;
}

// A round is the same as another when both carry the same seed and the same records: a
// later round may repeat every pair of an earlier one, but not with its seed as well.
// Rounds are few: each is set against those before it.
std::string SameRoundTwice(std::span<const EarlierRound> read,
                           std::span<const EarlierRound> before) {
    const auto same = [](const EarlierRound& round, const EarlierRound& earlier) {
        return round.seed.has_value() && round.seed == earlier.seed &&
               round.readings == earlier.readings;
    };
    for (std::size_t k = 0; k < read.size(); ++k) {
        for (const std::span<const EarlierRound> earlier : {before, read.first(k)}) {
            for (const EarlierRound& other : earlier) {
                if (same(read[k], other)) {
                    return read[k].place + " is " + other.place +
                           " again (the same seed and pairs): each round counts once";
                }
            }
        }
    }
    return {};
}

// A round read from a file of one round: checked, then added.
std::string AddRound(EarlierRound round, History& history, std::string_view source) {
    NameFlags named;
    if (std::string error = NamedTwice(round, history.names, named); !error.empty()) {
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
    const Json version = root.Member("version");
    const Json roster = root.Member("roster");
    const Json rounds = root.Member("rounds");
    const std::string versionText =
        version.Absent() || version.kind() != Json::Kind::kNumber ? std::string() : version.Text();
    if (versionText != "1" && versionText != "2") {
        return "a tourney file of a version this program does not know";
    }
    if (roster.Absent() || roster.kind() != Json::Kind::kArray || rounds.Absent() ||
        rounds.kind() != Json::Kind::kArray) {
        return "expected a tourney file with \"roster\": [...] and \"rounds\": [...]";
    }
    std::vector<std::string> names;
    for (const Json name : roster.Items()) {
        if (name.kind() != Json::Kind::kString) {
            return "expected the roster as a list of names";
        }
        names.push_back(name.Text());
    }
    // Version 1 knows no title, points or renames.
    const bool two = versionText == "2";
    const Json title = two ? root.Member("name") : Json();
    if (!title.Absent() && title.kind() != Json::Kind::kString &&
        title.kind() != Json::Kind::kNull) {
        return "expected \"name\" as a text";
    }
    std::optional<PointScheme> points;
    if (const Json member = two ? root.Member("points") : Json(); !member.Absent()) {
        if (std::string error = ReadPoints(member, points.emplace()); !error.empty()) {
            return error;
        }
    }
    if (points && history.points && *points != *history.points) {
        return "its points (" + FormatPointScheme(*points) + ") are not those of the tourney " +
               "file read before it (" + FormatPointScheme(*history.points) + ")";
    }
    std::vector<Rename> renames;
    if (const Json member = two ? root.Member("renames") : Json(); !member.Absent()) {
        if (std::string error = ReadRenames(member, renames); !error.empty()) {
            return error;
        }
    }
    std::vector<EarlierRound> read(rounds.Count());
    NameFlags named;
    std::size_t k = 0;
    for (const Json round : rounds.Items()) {
        std::string error = ReadJsonRound(round, history.names, read[k]);
        if (error.empty()) {
            error = NamedTwice(read[k], history.names, named);
        }
        if (!error.empty()) {
            return "round " + std::to_string(k + 1) + ": " + error;
        }
        read[k].place = "round " + std::to_string(k + 1) + " of " + Source(source);
        ++k;
    }
    if (std::string error = SameRoundTwice(read, history.rounds); !error.empty()) {
        return error;
    }
    for (std::size_t i = 0; i < renames.size(); ++i) {
        std::string error = GivesBack(renames[i], std::span(renames).first(i));
        if (error.empty()) {
            error = ApplyRename(renames[i], history.names, read);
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
    if (!title.Absent() && title.kind() == Json::Kind::kString) {
        history.name = title.Text();
    }
    if (points) {
        history.points = points;
    }
    history.renames.insert(history.renames.end(), renames.begin(), renames.end());
    return {};
}

std::string ReadJson(std::string_view text, History& history, std::string_view source) {
    std::vector<JsonNode> nodes;
    if (std::string error = JsonParser(text).Parse(nodes); !error.empty()) {
        return error;
    }
    const Json root(text, nodes, 0);
    if (const Json format = root.Member("format"); !format.Absent()) {
        if (format.kind() != Json::Kind::kString || format.Text() != kTourneyFormat) {
            return "expected \"format\": \"vandrel-tourney\"";
        }
        return ReadTourney(root, history, source);
    }
    EarlierRound round;
    if (std::string error = ReadJsonRound(root, history.names, round); !error.empty()) {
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
bool Plays(const Reading& reading, NameRef name) {
    return name != kNoName && (reading.host == name || reading.guest == name);
}

// References are 32-bit places in the store, and the JSON nodes' places in the text too.
constexpr std::size_t kMostNameBytes = std::numeric_limits<NameRef>::max() - 16;

}  // namespace

NameStore::NameStore() : chars_(1, '\0'), slots_(16, kNoName) {}

NameRef NameStore::Add(std::string_view name) {
    if (name.empty()) {
        return kNoName;
    }
    const std::size_t slot = Slot(name);
    if (slots_[slot] != kNoName) {
        return slots_[slot];
    }
    assert(chars_.size() + name.size() + 5 <= kMostNameBytes);
    const auto ref = static_cast<NameRef>(chars_.size());
    std::size_t length = name.size();
    for (; length >= 0x80; length >>= 7) {
        chars_ += static_cast<char>(0x80 | (length & 0x7F));
    }
    chars_ += static_cast<char>(length);
    chars_.append(name);
    slots_[slot] = ref;
    // At most half the slots taken: a search for a name then meets few others.
    if (++count_ * 2 > slots_.size()) {
        Grow();
    }
    return ref;
}

NameRef NameStore::Find(std::string_view name) const { return slots_[Slot(name)]; }

std::string_view NameStore::operator[](NameRef ref) const {
    assert(ref < chars_.size());
    std::size_t at = ref;
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(chars_[at++]);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (byte < 0x80) {
            break;
        }
    }
    return std::string_view(chars_).substr(at, length);
}

std::size_t NameStore::Slot(std::string_view name) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::hash<std::string_view>()(name) & mask;
    while (slots_[slot] != kNoName && (*this)[slots_[slot]] != name) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void NameStore::Grow() {
    std::vector<NameRef> old(slots_.size() * 2, kNoName);
    old.swap(slots_);
    for (const NameRef ref : old) {
        if (ref != kNoName) {
            slots_[Slot((*this)[ref])] = ref;
        }
    }
}

std::size_t RecordList::size() const {
    return static_cast<std::size_t>(std::count_if(readings_.begin(), readings_.end(),
                                                  [](const Reading& r) { return !r.sameRecord; }));
}

void EarlierRound::AddRecord(std::span<const Reading> record) {
    assert(!record.empty());
    for (std::size_t k = 0; k < record.size(); ++k) {
        readings.push_back(record[k]);
        readings.back().sameRecord = k > 0;
    }
}

std::string ReadRounds(std::string_view text, History& history, std::string_view source) {
    if (text.size() > kMostNameBytes - history.names.End()) {
        return "the earlier rounds are too large (at most 4 GiB of text)";
    }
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
        if (ReadText(text, history.names, round).empty()) {
            std::string error = AddRound(std::move(round), history, source);
            history.textRounds += error.empty() ? 1 : 0;
            return error;
        }
        return jsonError;
    }
    EarlierRound round;
    const bool csv = StartsCsv(text);
    std::string error =
        csv ? ReadCsv(text, history.names, round) : ReadText(text, history.names, round);
    if (!error.empty()) {
        return error;
    }
    error = AddRound(std::move(round), history, source);
    history.textRounds += error.empty() && !csv ? 1 : 0;
    return error;
}

std::string ApplyRename(const Rename& rename, NameStore& names, std::span<EarlierRound> rounds) {
    const std::string what = RenameText(rename);
    if (rename.from.empty() || rename.to.empty() || rename.from == rename.to) {
        return what + " needs two different names";
    }
    if (rename.beforeRound == 0) {
        return what + " needs the round it comes before, from 1";
    }
    const std::size_t upTo = std::min(rename.beforeRound - 1, rounds.size());
    const NameRef from = names.Find(rename.from);
    const NameRef to = names.Find(rename.to);
    // A rename that finds nobody to rename changes nothing, so a file whose rounds were
    // renamed already reads the same again; one that does find the player must not make
    // two players one.
    bool found = false;
    for (std::size_t k = 0; k < upTo && !found; ++k) {
        found = std::any_of(rounds[k].readings.begin(), rounds[k].readings.end(),
                            [&](const Reading& reading) { return Plays(reading, from); });
    }
    for (std::size_t k = 0; k < upTo && found; ++k) {
        for (const Reading& reading : rounds[k].readings) {
            if (Plays(reading, to)) {
                return what + ": \"" + rename.to + "\" already plays in round " +
                       std::to_string(k + 1);
            }
        }
    }
    const NameRef renamed = found ? names.Add(rename.to) : kNoName;
    for (std::size_t k = 0; k < upTo && found; ++k) {
        for (Reading& reading : rounds[k].readings) {
            for (NameRef* name : {&reading.host, &reading.guest}) {
                if (*name == from) {
                    *name = renamed;
                }
            }
        }
    }
    return {};
}

std::string RenamePlayer(History& history, const Rename& rename) {
    std::string error = GivesBack(rename, history.renames);
    if (error.empty()) {
        error = ApplyRename(rename, history.names, history.rounds);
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
