#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// JSON: just enough of RFC 8259 to read what WriteRound and WriteTourney write, and to refuse
// what is not JSON at all.
//
// A round of a million pairs is four million values. The parser keeps each value as a node of 16
// bytes, where it starts in the text and which nodes are its members, and decodes a string
// only when it is asked for: the nodes take about as much memory as the text, where a tree of
// strings and vectors took some 13 times as much.
namespace vandrel::tourney {

struct JsonNode {
    enum class Kind : std::uint8_t { kNull, kBool, kNumber, kString, kArray, kObject };
    std::uint32_t at = 0;    // its first byte: a string's opening quote
    std::uint32_t key = 0;   // a member's name's opening quote; 0 in an array (never a key)
    std::uint32_t next = 0;  // the node after its members: its members are the nodes between
    Kind kind = Kind::kNull;
};
static_assert(sizeof(JsonNode) == 16);

// Parses the whole of `text` as one value into `nodes` (the root first); returns "" or what
// is wrong, and where ("... at byte N"). Objects nest at most 64 deep, and name no member
// twice. The nodes index the text: both must outlive every Json read from them.
std::string ParseJson(std::string_view text, std::vector<JsonNode>& nodes);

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
    [[nodiscard]] std::string Text() const;

    // An object's member; absent when there is none of that name, or no object.
    [[nodiscard]] Json Member(std::string_view name) const;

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

}  // namespace vandrel::tourney
