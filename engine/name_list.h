#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

// An ordered, growable list of 8-bit texts with value semantics. The texts share one
// byte buffer, so a list of a million short names costs little more than its bytes.
// Positions and lengths are 32-bit: a list whose texts would exceed 4 GiB - 1 bytes in
// all throws std::length_error and keeps what it held.
class NameList {
public:
    void Append(std::string_view text);
    // Empties the list; keeps the memory it had, for refilling.
    void Clear();
    // Empties the list and gives its memory back.
    void Release();
    // Makes room for `count` more texts of `bytes` bytes in all.
    void Reserve(std::size_t count, std::size_t bytes);
    // Exchanges the texts at positions i and j.
    void Swap(std::size_t i, std::size_t j);

    [[nodiscard]] std::string_view operator[](std::size_t i) const;
    [[nodiscard]] std::size_t Size() const { return spans_.size(); }
    [[nodiscard]] bool Empty() const { return spans_.empty(); }
    // The bytes of all texts together.
    [[nodiscard]] std::size_t ByteSize() const { return bytes_.size(); }
    [[nodiscard]] std::vector<std::string> ToVector() const;

    friend bool operator==(const NameList& a, const NameList& b);

    // The largest number of bytes that the texts of one list may hold together.
    static constexpr std::size_t kMaxBytes = UINT32_MAX;

private:
    struct Span {
        std::uint32_t offset;
        std::uint32_t length;
    };
    std::string bytes_;
    std::vector<Span> spans_;
};

}  // namespace vandrel
