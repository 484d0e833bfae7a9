#include "name_list.h"

#include <cassert>
#include <functional>
#include <stdexcept>
#include <utility>

namespace vandrel {

std::string& NameList::Bytes() {
    if (!bytes_) {
        bytes_ = std::make_shared<std::string>();
    }
    return *bytes_;
}

void NameList::Append(std::string_view text) {
    std::string& bytes = Bytes();
    const std::size_t size = bytes.size();
    if (text.size() > kMaxBytes - size) {
        throw std::length_error("vandrel::NameList: more than 4 GiB of text");
    }
    const Span span{static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(text.size())};
    spans_.push_back(span);
    try {
        // The text may be one of this buffer's own: appending to a buffer from inside
        // itself is done by position, after any reallocation.
        const char* data = bytes.data();
        const std::less_equal<const char*> lessEqual;
        if (!text.empty() && lessEqual(data, text.data()) &&
            lessEqual(text.data() + text.size(), data + size)) {
            const std::size_t offset = static_cast<std::size_t>(text.data() - data);
            bytes.reserve(size + text.size());
            bytes.append(bytes.data() + offset, text.size());
        } else {
            bytes.append(text);
        }
    } catch (...) {
        spans_.pop_back();
        throw;
    }
    textBytes_ += text.size();
}

void NameList::AppendFrom(const NameList& source, std::size_t i, std::size_t length) {
    assert(i < source.spans_.size() && length <= source.spans_[i].length);
    if (bytes_ != source.bytes_ && !spans_.empty()) {
        Append(source[i].substr(0, length));
        return;
    }
    const Span span{source.spans_[i].offset, static_cast<std::uint32_t>(length)};
    spans_.push_back(span);
    if (bytes_ != source.bytes_) {  // spares a count up and down for every name
        bytes_ = source.bytes_;
    }
    textBytes_ += length;
}

void NameList::Clear() {
    if (bytes_.use_count() == 1) {
        bytes_->clear();
    } else {
        bytes_.reset();  // the other lists keep the buffer
    }
    spans_.clear();
    textBytes_ = 0;
}

void NameList::Release() {
    bytes_.reset();
    std::vector<Span>().swap(spans_);
    textBytes_ = 0;
}

void NameList::Reserve(std::size_t count, std::size_t bytes) {
    const std::size_t size = bytes_ ? bytes_->size() : 0;
    if (bytes > kMaxBytes - size) {
        throw std::length_error("vandrel::NameList: more than 4 GiB of text");
    }
    spans_.reserve(spans_.size() + count);
    if (bytes > 0) {
        Bytes().reserve(size + bytes);
    }
}

void NameList::Swap(std::size_t i, std::size_t j) {
    assert(i < spans_.size() && j < spans_.size());
    std::swap(spans_[i], spans_[j]);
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
