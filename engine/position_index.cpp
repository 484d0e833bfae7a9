#include "position_index.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace vandrel::detail {
namespace {

std::uint64_t Load64(const char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

std::uint64_t Load32(const char* bytes) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The last 1 to 7 bytes as one word, without a variable-length copy: two overlapping
// 4-byte loads from 4 bytes on, single bytes below.
std::uint64_t LoadTail(const char* bytes, std::size_t count) {
    if (count >= 4) {
        return (Load32(bytes) << 32) | Load32(bytes + count - 4);
    }
    const auto byte = [bytes](std::size_t i) {
        return static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i]));
    };
    return (byte(0) << 16) | (byte(count / 2) << 8) | byte(count - 1);
}

std::uint64_t Mix(std::uint64_t h) {
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 29);
}

}  // namespace

std::uint32_t HashText(std::string_view text) {
    const char* bytes = text.data();
    std::size_t left = text.size();
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ (left * 0xFF51AFD7ED558CCDULL);
    while (left >= 8) {
        h = Mix(h ^ Load64(bytes));
        bytes += 8;
        left -= 8;
    }
    if (left > 0) {
        h = Mix(h ^ LoadTail(bytes, left));
    }
    // The finaliser of SplitMix64.
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ULL;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBULL;
    h ^= h >> 31;
    return static_cast<std::uint32_t>(h >> 32);
}

// The table keeps its load at or below 3/4.
bool PositionIndex::Fits(std::size_t count, std::size_t slots) {
    return count <= slots / 4 * 3 + slots % 4 * 3 / 4;
}

PositionIndex::Layout PositionIndex::LayoutFor(std::size_t count, std::size_t positionLimit,
                                               std::size_t minimumSlots) {
    constexpr std::uint64_t kMaxSlots = std::uint64_t{1} << 32;
    std::size_t slots =
        std::max<std::size_t>({16, minimumSlots, count / 3 * 4 + count % 3 * 4 / 3});
    while (!Fits(count, slots)) {
        ++slots;
    }
    // As many position bits as the slot count takes, at least: the positions then outgrow
    // them no sooner than the table outgrows its slots, and the table is filled again only
    // when it grows.
    unsigned positionBits = 1;
    while (positionBits < 32 && (LimitOf(positionBits) < positionLimit ||
                                 LimitOf(positionBits) < static_cast<std::uint64_t>(slots))) {
        ++positionBits;
    }
    if (static_cast<std::uint64_t>(slots) > kMaxSlots || LimitOf(positionBits) < positionLimit) {
        throw std::length_error("vandrel: too many names for the duplicate index");
    }
    return {slots, positionBits};
}

bool PositionIndex::ReserveFor(std::size_t count, std::size_t positionLimit) {
    const bool roomy = !slots_.empty() && Fits(count, slots_.size());
    if (roomy && positionLimit <= PositionLimit()) {
        return false;
    }
    // A table that has to grow takes four times the slots: filled one position at a time,
    // it is then filled again for a third of its positions in all, rather than once more
    // for every position as with doubling. A first reservation gets what it asks for.
    const std::size_t minimumSlots = roomy ? slots_.size() : slots_.size() * 4;
    const Layout layout = LayoutFor(count, positionLimit, minimumSlots);
    std::vector<std::uint32_t>(layout.slots, 0).swap(slots_);
    size_ = 0;
    positionBits_ = layout.positionBits;
    return true;
}

void PositionIndex::Release() {
    std::vector<std::uint32_t>().swap(slots_);
    size_ = 0;
    positionBits_ = 0;
}

}  // namespace vandrel::detail
