#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Engine-internal: the index that lets the duplicate check find an earlier equal name in
// expected constant time. Not part of the interface the programs use.
namespace vandrel::detail {

// A well-mixed 32-bit hash of the bytes of `text`.
std::uint32_t HashText(std::string_view text);

// A set of positions in a list of texts, looked up by a key derived from the text at
// each position (the caller's `keyAt`). Open addressing with linear probing; each slot
// holds the key's hash and the position (8 bytes), so a probe rarely has to look at the
// list itself. The table does not own the list and never reads it except through keyAt.
class PositionIndex {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    struct Probe {
        std::size_t slot;        // where the key is, or where it would go
        std::uint32_t position;  // the position found, or kNone
    };

    // Makes room so that `count` positions in all fit without growing the table. May
    // throw (std::bad_alloc, std::length_error) and then leaves the index unchanged.
    void ReserveFor(std::size_t count);

    // Looks for a position whose key equals `key` (whose hash is `hash`). Call
    // ReserveFor(Size() + 1) before, so that the table has a free slot.
    template <class KeyAt>
    [[nodiscard]] Probe Find(std::string_view key, std::uint32_t hash, const KeyAt& keyAt) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = static_cast<std::size_t>(hash >> shift_) & mask;
        for (;;) {
            const Slot& s = slots_[slot];
            if (s.position == kNone) {
                return {slot, kNone};
            }
            if (s.hash == hash && keyAt(s.position) == key) {
                return {slot, s.position};
            }
            slot = (slot + 1) & mask;
        }
    }

    // Starts loading the slot where a look-up for `hash` begins. A hint only.
    void Prefetch(std::uint32_t hash) const {
#if defined(__GNUC__) || defined(__clang__)
        if (!slots_.empty()) {
            __builtin_prefetch(
                &slots_[static_cast<std::size_t>(hash >> shift_) & (slots_.size() - 1)]);
        }
#else
        static_cast<void>(hash);
#endif
    }

    // Records `position` at the free slot that the last Find reported, with no change to
    // the index in between. Never throws.
    void Insert(const Probe& probe, std::uint32_t hash, std::uint32_t position) noexcept {
        slots_[probe.slot] = Slot{hash, position};
        ++size_;
    }

    [[nodiscard]] std::size_t Size() const { return size_; }
    // Empties the index and gives its memory back.
    void Release();

private:
    struct Slot {
        std::uint32_t hash;
        std::uint32_t position;
    };
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    unsigned shift_ = 32;
};

}  // namespace vandrel::detail
