#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The names of earlier rounds, each kept once, and a flag per name.
namespace vandrel::tourney {

// A name of the earlier rounds, as its place in the history's NameStore. A store holds
// each name once, so two references are equal exactly when their names are.
using NameRef = std::uint32_t;
inline constexpr NameRef kNoName = 0;  // the empty name: a free round's guest

// Every name of the earlier rounds, each once. Large rounds name millions of players once
// each: a name costs its bytes, a byte of length and a slot or two of the hash table (4
// bytes each), where a std::string and a node-based set spent some 100 bytes on it. A
// reference is where the name starts in `chars_`: a length (7 bits a byte, the last byte
// without its high bit), then the bytes.
class NameStore {
public:
    NameStore();

    // The reference of `name`, added when new.
    NameRef Add(std::string_view name);
    // The reference of `name`; kNoName when it is not in the store (and not empty).
    [[nodiscard]] NameRef Find(std::string_view name) const;
    [[nodiscard]] std::string_view operator[](NameRef ref) const;
    // One more than the greatest reference: a table of a flag per reference has this size.
    [[nodiscard]] std::size_t End() const { return chars_.size(); }
    // Room for `bytes` more bytes of names, made at once rather than by doubling.
    void Reserve(std::size_t bytes) { chars_.reserve(chars_.size() + bytes); }

private:
    [[nodiscard]] std::size_t Slot(std::string_view name) const;
    void Grow();

    std::string chars_;
    std::vector<NameRef> slots_;  // open addressing, linear probing; kNoName marks a free slot
    std::size_t count_ = 0;
};

// A flag for each name of a store, a bit each: a round names millions of players.
class NameFlags {
public:
    // Room for every name of `names` so far, the new ones unflagged.
    void Fit(const NameStore& names) { words_.resize((names.End() + 31) / 32); }
    [[nodiscard]] bool Test(NameRef name) const {
        return ((words_[name / 32] >> (name % 32)) & 1U) != 0;
    }
    void Set(NameRef name) { words_[name / 32] |= 1U << (name % 32); }
    void Clear(NameRef name) { words_[name / 32] &= ~(1U << (name % 32)); }

private:
    std::vector<std::uint32_t> words_;
};

// References are 32-bit places in the store, and the JSON nodes' places in the text too:
// the text of earlier rounds stays below this many bytes.
inline constexpr std::size_t kMostNameBytes = std::numeric_limits<NameRef>::max() - 16;

}  // namespace vandrel::tourney
