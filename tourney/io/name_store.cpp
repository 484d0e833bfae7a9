/*
 * Keeps names in one growing byte string and finds them again through a hash table of offsets into
 * it. Add and Find both search with Slot, which compares against the stored bytes. Growing the
 * table leaves references valid, but a view from operator[] lasts only until the string
 * reallocates.
 */
#include "io/name_store.h"

#include <cassert>
#include <functional>

namespace vandrel::tourney {

// The filler byte takes offset 0, so no stored name gets kNoName as its reference. Slot's mask
// needs a power of two slots.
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
    // Low seven bits go first: a length of 300 becomes 0xAC 0x02, read back as 44 + (2 << 7).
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
    // Ends because Add keeps at least half the slots free.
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

}  // namespace vandrel::tourney
