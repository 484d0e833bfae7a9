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
// each position (the caller's `keyAt`). Open addressing with linear probing. A slot is 4
// bytes: the position (plus one; 0 marks a free slot) in its low bits and, in the bits
// the positions leave free, a tag of the key's hash, so that a probe rarely has to look
// at the list itself. The table may have any number of slots, not only a power of two (a
// hash's home slot is its product with the slot count, shifted), so that it can be kept
// three quarters full: for a million names the index takes 5 MiB rather than the 8 MiB of
// the next power of two. The table does not own the list and never reads it except
// through keyAt; the caller fills it again when it grows.
class PositionIndex {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    struct Probe {
        std::size_t slot;        // where the key is, or where it would go
        std::uint32_t position;  // the position found, or kNone
    };

    // Makes room so that `count` positions in all, each below `positionLimit`, fit without
    // growing the table. Returns true when the table had to grow: it is then empty, and the
    // caller inserts its positions again (in list order, which reads the texts in order,
    // where the table's own order would read them at random). May throw (std::bad_alloc,
    // std::length_error) and then leaves the index unchanged.
    bool ReserveFor(std::size_t count, std::size_t positionLimit);

    // Looks for a position whose key equals `key` (whose hash is `hash`). Call ReserveFor
    // before, so that the table has a free slot and room for the position to come.
    template <class KeyAt>
    [[nodiscard]] Probe Find(std::string_view key, std::uint32_t hash, const KeyAt& keyAt) const {
        const std::uint32_t tag = HashTag(hash, positionBits_);
        std::size_t slot = Home(hash);
        for (;;) {
            const std::uint32_t s = slots_[slot];
            if (s == 0) {
                return {slot, kNone};
            }
            if (SlotTag(s, positionBits_) == tag) {
                const std::uint32_t position = PositionOf(s, positionBits_);
                if (keyAt(position) == key) {
                    return {slot, position};
                }
            }
            slot = slot + 1 == slots_.size() ? 0 : slot + 1;
        }
    }

    // Starts loading the slot where a look-up for `hash` begins. A hint only.
    void Prefetch(std::uint32_t hash) const {
#if defined(__GNUC__) || defined(__clang__)
        if (!slots_.empty()) {
            __builtin_prefetch(&slots_[Home(hash)]);
        }
#else
        static_cast<void>(hash);
#endif
    }

    // Records `position` at the free slot that the last Find reported, with no change to
    // the index in between. Never throws.
    void Insert(const Probe& probe, std::uint32_t hash, std::uint32_t position) noexcept {
        slots_[probe.slot] = Encode(hash, position, positionBits_);
        ++size_;
    }

    [[nodiscard]] std::size_t Size() const { return size_; }
    // Empties the index and gives its memory back.
    void Release();

private:
    struct Layout {
        std::size_t slots;
        unsigned positionBits;  // the low bits of a slot that hold its position plus one
    };

    // The slot where a look-up for `hash` begins; the table has at most 2^32 slots.
    [[nodiscard]] std::size_t Home(std::uint32_t hash) const {
        return static_cast<std::size_t>((std::uint64_t{hash} * slots_.size()) >> 32);
    }

    static bool Fits(std::size_t count, std::size_t slots);
    static Layout LayoutFor(std::size_t count, std::size_t positionLimit, std::size_t minimumSlots);
    // The tag is the hash's low bits, which weigh least in its home slot. None with 32
    // position bits.
    static std::uint32_t HashTag(std::uint32_t hash, unsigned positionBits) {
        return static_cast<std::uint32_t>(hash & ((std::uint64_t{1} << (32 - positionBits)) - 1));
    }
    static std::uint32_t SlotTag(std::uint32_t slot, unsigned positionBits) {
        return static_cast<std::uint32_t>(std::uint64_t{slot} >> positionBits);
    }
    static std::uint32_t Encode(std::uint32_t hash, std::uint32_t position, unsigned positionBits) {
        return static_cast<std::uint32_t>(
            (std::uint64_t{HashTag(hash, positionBits)} << positionBits) | (position + 1));
    }
    static std::uint32_t PositionOf(std::uint32_t slot, unsigned positionBits) {
        return static_cast<std::uint32_t>(slot & ((std::uint64_t{1} << positionBits) - 1)) - 1;
    }
    // The largest position limit that `positionBits` bits serve: a position below it, plus
    // one, fits.
    static std::uint64_t LimitOf(unsigned positionBits) {
        return (std::uint64_t{1} << positionBits) - 1;
    }
    [[nodiscard]] std::uint64_t PositionLimit() const { return LimitOf(positionBits_); }

    std::vector<std::uint32_t> slots_;
    std::size_t size_ = 0;
    unsigned positionBits_ = 0;
};

}  // namespace vandrel::detail
