/*
 * Parses a JSON text into a flat vector of nodes and reads values back from the text through them.
 * JsonParser walks the text once by recursive descent, with `at_` as the one position that it and
 * its base JsonStringReader share; a failing step sets `fault_` and returns false up to Parse,
 * which adds the position. Strings are checked in that pass but not stored. Json::Text and
 * Json::Member decode or compare them later, without bounds checks of their own, so they may be
 * used only on nodes from a parse that succeeded.
 */
#include "io/json_reader.h"

#include <cassert>
#include <optional>
#include <utility>

#include "messages.h"
#include "utf8_encode.h"

namespace vandrel::tourney {
namespace {

// Reads a JSON string, from its opening quote, into `out` (when not null); false and
// `fault` set when it is no string.
class JsonStringReader {
public:
    JsonStringReader(std::string_view text, std::size_t at) : text_(text), at_(at) {}

    // Expects `at_` on the opening quote and leaves it after the closing one. The parser passes
    // null for a string value, which then gets every check but builds no copy.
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
        // The two strings run in parallel: the letter found at k in `from` stands for the byte at
        // k in `to`, so they must keep the same length and order.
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
        // `at_` is past the 'u' here, so two back is the backslash, where the message for a NUL
        // should point.
        const std::size_t backslash = at_ - 2;
        std::optional<std::uint32_t> code = Hex4();
        if (code == 0U) {
            // No name holds a NUL, as no line of a roster or of a round may: the round,
            // written as text or csv, would not read back.
            at_ = backslash;
            return Fail("a NUL (\\u0000) in a JSON string");
        }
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
    // A mismatch does not end the loop, but only clears `same`; the scan goes on to the closing
    // quote or an escape. The length is compared at the quote, so neither "ab" nor "abcd" matches
    // abc. The loop has no end check, because a parsed string has its closing quote.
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

// Used by both Number and Json::Text: a node stores only where a number starts, and Text finds its
// end again with this same set.
constexpr std::string_view kNumberBytes = "+-.0123456789eE";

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
        // For {"a":[1,2],"b":3} this gives 6: the root, two colons, two commas and one bracket.
        // The parse fills 5 nodes, since the comma between members adds a count that their colons
        // already cover.
        std::size_t count = 1;
        bool inString = false;
        for (std::size_t k = 0; k < text_.size(); ++k) {
            const char c = text_[k];
            if (inString) {
                // Steps over the escaped byte, so that \" does not end the string.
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

    // Blanks are skipped even when `c` does not follow, so an error raised next points at the byte
    // found instead.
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
        // Value, Object and Array call one another, so this limit also bounds the call stack. The
        // root is at depth 0.
        if (depth > kMaxDepth) {
            return Fail("JSON nested too deeply");
        }
        SkipBlanks();
        if (at_ == text_.size()) {
            return Fail("the JSON ends early");
        }
        // The node goes in before its members, and its `next` is set after them. In
        // {"a":[1,2],"b":3} the array is node 1 with next 4, so a walk over the root's members
        // steps from 1 to 4, past the array's own values. The node is kept by index because the
        // members are pushed to the same vector.
        const std::size_t index = nodes_->size();
        nodes_->push_back({static_cast<std::uint32_t>(at_), key, 0, JsonNode::Kind::kNull});
        JsonNode::Kind kind = JsonNode::Kind::kNumber;
        bool parsed = false;
        switch (text_[at_]) {
            case '{':
                kind = JsonNode::Kind::kObject;
                parsed = Object(index, depth);
                break;
            case '[':
                kind = JsonNode::Kind::kArray;
                parsed = Array(depth);
                break;
            case '"':
                kind = JsonNode::Kind::kString;
                parsed = String(nullptr);
                break;
            case 't':
            case 'f':
                kind = JsonNode::Kind::kBool;
                parsed = Literal(text_[at_] == 't' ? "true" : "false");
                break;
            case 'n':
                kind = JsonNode::Kind::kNull;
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
        // Runs before the new member's node is pushed, so it meets only the earlier ones. The
        // object's own `next` is still 0 at this point, which is why the walk ends at the node
        // count.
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
                // Back to the second name's opening quote, for the position in the message.
                at_ = keyAt;
                return Fail("the member name \"" + messages::ShownName(key) +
                            "\" twice in one object");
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

    // Takes the longest run of number bytes without checking how they are arranged; Text returns
    // the run as written, for the caller to judge. Any byte that starts no other value also ends
    // up here, and an empty run refuses it.
    bool Number() {
        const std::size_t start = at_;
        while (at_ < text_.size() && kNumberBytes.find(text_[at_]) != std::string_view::npos) {
            ++at_;
        }
        return at_ > start || Fail("not JSON");
    }

    std::vector<JsonNode>* nodes_ = nullptr;
};

}  // namespace

std::string ParseJson(std::string_view text, std::vector<JsonNode>& nodes) {
    return JsonParser(text).Parse(nodes);
}

std::string Json::Text() const {
    const JsonNode& node = Node();
    switch (node.kind) {
        case Kind::kString:
            return JsonString(text_, node.at);
        case Kind::kNumber: {
            // When the number ends the text, `end` is npos, and substr cuts the huge length down
            // to what is left.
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

// Call it on a present value only, as kind() reads a node. A value that is no object gives an
// absent one, so callers can look up members before they check the kind.
Json Json::Member(std::string_view name) const {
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

}  // namespace vandrel::tourney
