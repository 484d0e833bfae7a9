#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

// An ordered, growable list of 8-bit texts with value semantics. The texts share one
// byte buffer, so a list of a million short names costs little more than its bytes.
class NameList {
public:
    void Append(std::string_view text);
    void Clear();
    // Exchanges the texts at positions i and j.
    void Swap(std::size_t i, std::size_t j);

    [[nodiscard]] std::string_view operator[](std::size_t i) const;
    [[nodiscard]] std::size_t Size() const { return spans_.size(); }
    [[nodiscard]] bool Empty() const { return spans_.empty(); }
    [[nodiscard]] std::vector<std::string> ToVector() const;

    friend bool operator==(const NameList& a, const NameList& b);

private:
    struct Span {
        std::uint32_t offset;
        std::uint32_t length;
    };
    std::string bytes_;
    std::vector<Span> spans_;
};

}  // namespace vandrel
