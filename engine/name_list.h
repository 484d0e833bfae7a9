#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

// An ordered, growable list of 8-bit texts with value semantics. The texts live in one
// byte buffer, so a list of a million short names costs little more than its bytes.
//
// The buffer only ever grows at its end, and each text is kept as an offset and a length
// into it, so lists made from one another's texts can share it (AppendFrom, copies):
// whatever one of them appends, swaps or clears, the texts of the others stay as they
// were. The draw relies on this to split the roster and lay out the draw order without
// copying a single name. A text read with operator[] stays valid until the next Append
// to this list or to any list that shares its buffer.
//
// Offsets and lengths are 32-bit: appending bytes that would take the buffer beyond
// 4 GiB - 1 throws std::length_error, and the list keeps what it held.
class NameList {
public:
    void Append(std::string_view text);
    // Appends the first `length` bytes of `source`'s text at position i. Shares the
    // bytes instead of copying them when this list is empty or already shares
    // `source`'s buffer.
    void AppendFrom(const NameList& source, std::size_t i, std::size_t length);
    // Empties the list; keeps the memory it had for refilling, unless another list
    // shares it.
    void Clear();
    // Empties the list and gives its memory back.
    void Release();
    // Makes room for `count` more texts of `bytes` more bytes in all.
    void Reserve(std::size_t count, std::size_t bytes);
    // Exchanges the texts at positions i and j.
    void Swap(std::size_t i, std::size_t j);

    // Inline: the draw reads every name several times.
    [[nodiscard]] std::string_view operator[](std::size_t i) const {
        assert(i < spans_.size());
        const Span span = spans_[i];
        return {bytes_->data() + span.offset, span.length};
    }
    [[nodiscard]] std::size_t Size() const { return spans_.size(); }
    [[nodiscard]] bool Empty() const { return spans_.empty(); }
    // The bytes of all texts together.
    [[nodiscard]] std::size_t ByteSize() const { return textBytes_; }
    [[nodiscard]] std::vector<std::string> ToVector() const;

    friend bool operator==(const NameList& a, const NameList& b);

    // The largest number of bytes that one buffer of texts may hold.
    static constexpr std::size_t kMaxBytes = UINT32_MAX;

private:
    struct Span {
        std::uint32_t offset;
        std::uint32_t length;
    };
    // The buffer, made on first use.
    std::string& Bytes();

    std::shared_ptr<std::string> bytes_;  // null until the list first holds a text
    std::vector<Span> spans_;
    std::size_t textBytes_ = 0;
};

}  // namespace vandrel
