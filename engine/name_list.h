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
// store of bytes, so a list of a million short names costs little more than its bytes.
//
// The store only ever grows at its end, and each list reads its texts by their place in
// it, so lists made from one another's texts can share it (AppendFrom, copies): whatever
// one of them appends, swaps or clears, the texts of the others stay as they were. The
// draw relies on this to split the roster and lay out the draw order without copying a
// single name. A text read with operator[] stays valid until the next Append to this list
// or to any list that shares its store.
//
// Offsets are 32-bit: appending bytes that would take the store beyond 4 GiB - 1 throws
// std::length_error, and the list keeps what it held; so does a store's 2^31st text.
class NameList {
public:
    void Append(std::string_view text);
    // Appends the first `length` bytes of `source`'s text at position i. Shares the
    // bytes instead of copying them when this list is empty or already shares `source`'s
    // store, and `length` leaves out at most the text's last byte.
    void AppendFrom(const NameList& source, std::size_t i, std::size_t length);
    // Empties the list; keeps the memory it had for refilling, unless another list
    // shares it.
    void Clear();
    // Empties the list and gives its memory back.
    void Release();
    // Makes room for `count` more texts of `bytes` more bytes in all (none: texts shared
    // with another list). Throws std::length_error beyond the limits above.
    void Reserve(std::size_t count, std::size_t bytes);
    // Exchanges the texts at positions i and j.
    void Swap(std::size_t i, std::size_t j);

    // Inline: the draw reads every name several times.
    [[nodiscard]] std::string_view operator[](std::size_t i) const {
        assert(i < size_);
        const Ref ref = RefAt(i);
        const std::uint32_t* start = store_->starts.data() + (ref >> 1);
        return {store_->bytes.data() + start[0], start[1] - start[0] - (ref & 1)};
    }
    [[nodiscard]] std::size_t Size() const { return size_; }
    [[nodiscard]] bool Empty() const { return size_ == 0; }
    // The bytes of all texts together.
    [[nodiscard]] std::size_t ByteSize() const { return textBytes_; }
    [[nodiscard]] std::vector<std::string> ToVector() const;

    friend bool operator==(const NameList& a, const NameList& b);

    // The largest number of bytes that one store of texts may hold.
    static constexpr std::size_t kMaxBytes = UINT32_MAX;

private:
    // The texts appended to any of the lists that share it, in the order they came: text
    // k is bytes[starts[k], starts[k + 1]).
    struct Store {
        std::string bytes;
        std::vector<std::uint32_t> starts{0};

        [[nodiscard]] std::size_t Count() const { return starts.size() - 1; }
    };
    // How a list names one of its texts: the text's place in the store times two, plus one
    // when the list reads it without its last byte (a non-host's name is its entry less its
    // host marker).
    using Ref = std::uint32_t;
    static constexpr std::size_t kMaxTexts = std::size_t{1} << 31;

    [[nodiscard]] Ref RefAt(std::size_t i) const {
        return inOrder_ ? static_cast<Ref>(i << 1) : refs_[i];
    }
    // The store, made on first use.
    Store& OwnStore();
    // Gives up reading the store's first texts in order, before a list reorders its texts
    // or takes a text that is not the store's next.
    void WriteRefs();
    void AppendRef(Ref ref, std::size_t length);

    std::shared_ptr<Store> store_;  // null until the list first holds a text
    // The list's texts, unless it reads the store's first size_ texts in order, as a list
    // that was only ever appended to does: a roster of a million names then costs the
    // store's four bytes a name and no more.
    std::vector<Ref> refs_;
    bool inOrder_ = true;
    std::size_t size_ = 0;
    std::size_t textBytes_ = 0;
};

}  // namespace vandrel
