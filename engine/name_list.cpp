#include "name_list.h"

#include <cassert>
#include <functional>
#include <stdexcept>
#include <utility>

namespace vandrel {

void NameList::Append(std::string_view text) {
    const std::size_t size = bytes_.size();
    if (text.size() > kMaxBytes - size) {
        throw std::length_error("vandrel::NameList: more than 4 GiB of text");
    }
    const Span span{static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(text.size())};
    spans_.push_back(span);
    try {
        // The text may be one of this list's own: appending to a buffer from inside
        // itself is done by position, after any reallocation.
        const char* data = bytes_.data();
        const std::less_equal<const char*> lessEqual;
        if (!text.empty() && lessEqual(data, text.data()) &&
            lessEqual(text.data() + text.size(), data + size)) {
            const std::size_t offset = static_cast<std::size_t>(text.data() - data);
            bytes_.reserve(size + text.size());
            bytes_.append(bytes_.data() + offset, text.size());
        } else {
            bytes_.append(text);
        }
    } catch (...) {
        spans_.pop_back();
        throw;
    }
}

void NameList::Clear() {
    bytes_.clear();
    spans_.clear();
}

void NameList::Release() {
    std::string().swap(bytes_);
    std::vector<Span>().swap(spans_);
}

void NameList::Reserve(std::size_t count, std::size_t bytes) {
    if (bytes > kMaxBytes - bytes_.size()) {
        throw std::length_error("vandrel::NameList: more than 4 GiB of text");
    }
    spans_.reserve(spans_.size() + count);
    bytes_.reserve(bytes_.size() + bytes);
}

void NameList::Swap(std::size_t i, std::size_t j) {
    assert(i < spans_.size() && j < spans_.size());
    std::swap(spans_[i], spans_[j]);
}

std::string_view NameList::operator[](std::size_t i) const {
    assert(i < spans_.size());
    const Span span = spans_[i];
    return {bytes_.data() + span.offset, span.length};
}

std::vector<std::string> NameList::ToVector() const {
    std::vector<std::string> texts;
    texts.reserve(Size());
    for (std::size_t i = 0; i < Size(); ++i) {
        texts.emplace_back((*this)[i]);
    }
    return texts;
}

bool operator==(const NameList& a, const NameList& b) {
    if (a.Size() != b.Size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.Size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace vandrel
