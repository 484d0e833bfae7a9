#include "name_list.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <stdexcept>
#include <utility>

namespace vandrel {
namespace {

// Room for `extra` more elements. Grows the capacity at least two-fold, as appending would,
// so that making room before each append keeps a long run of appends linear: reserve alone
// allocates exactly what it is asked for.
template <class Container>
void MakeRoom(Container& container, std::size_t extra) {
    if (container.capacity() - container.size() < extra) {
        container.reserve(std::max(container.size() + extra, 2 * container.capacity()));
    }
}

}  // namespace

NameList::Store& NameList::OwnStore() {
    if (!store_) {
        store_ = std::make_shared<Store>();
    }
    return *store_;
}

void NameList::WriteRefs() {
    if (!inOrder_) {
        return;
    }
    std::vector<Ref> refs(size_);
    for (std::size_t i = 0; i < size_; ++i) {
        refs[i] = static_cast<Ref>(i << 1);
    }
    refs_ = std::move(refs);
    inOrder_ = false;
}

void NameList::AppendRef(Ref ref, std::size_t length) {
    refs_.push_back(ref);
    ++size_;
    textBytes_ += length;
}

void NameList::Append(std::string_view text) {
    Store& store = OwnStore();
    const std::size_t size = store.bytes.size();
    if (text.size() > kMaxBytes - size) {
        throw std::length_error("vandrel::NameList: more than 4 GiB of text");
    }
    if (store.Count() + 1 >= kMaxTexts) {
        throw std::length_error("vandrel::NameList: more than 2^31 - 1 texts");
    }
    // The list goes on reading the store in order while its texts are the store's first.
    if (inOrder_ && size_ != store.Count()) {
        WriteRefs();
    }
    if (!inOrder_) {
        MakeRoom(refs_, 1);
    }
    MakeRoom(store.starts, 1);
    // Past this point nothing throws but the append of the bytes, which then changes
    // nothing. The text may be one of this store's own: appending to a buffer from inside
    // itself is done by position, after any reallocation.
    const char* data = store.bytes.data();
    const std::less_equal<const char*> lessEqual;
    if (!text.empty() && lessEqual(data, text.data()) &&
        lessEqual(text.data() + text.size(), data + size)) {
        const std::size_t offset = static_cast<std::size_t>(text.data() - data);
        MakeRoom(store.bytes, text.size());
        store.bytes.append(store.bytes.data() + offset, text.size());
    } else {
        store.bytes.append(text);
    }
    const auto place = static_cast<Ref>(store.Count());
    store.starts.push_back(static_cast<std::uint32_t>(store.bytes.size()));
    if (inOrder_) {
        ++size_;
        textBytes_ += text.size();
    } else {
        AppendRef(place << 1, text.size());
    }
}

void NameList::AppendFrom(const NameList& source, std::size_t i, std::size_t length) {
    assert(i < source.size_);
    const Ref ref = source.RefAt(i);
    const std::size_t full = source[i].size();
    assert(length <= full);
    const bool shareable = (store_ == source.store_ || size_ == 0) &&
                           (length == full || (length + 1 == full && (ref & 1) == 0));
    if (!shareable) {
        Append(source[i].substr(0, length));
        return;
    }
    if (size_ == 0) {
        if (store_ != source.store_) {  // spares a count up and down for every name
            store_ = source.store_;
        }
        refs_.clear();
        inOrder_ = false;
    }
    WriteRefs();
    AppendRef(ref | (length < full ? 1 : 0), length);
}

void NameList::Clear() {
    if (store_.use_count() == 1) {
        store_->bytes.clear();
        store_->starts.resize(1);
    } else {
        store_.reset();  // the other lists keep the store
    }
    refs_.clear();
    inOrder_ = true;
    size_ = 0;
    textBytes_ = 0;
}

void NameList::Release() {
    store_.reset();
    std::vector<Ref>().swap(refs_);
    inOrder_ = true;
    size_ = 0;
    textBytes_ = 0;
}

void NameList::Reserve(std::size_t count, std::size_t bytes) {
    if (count >= kMaxTexts - size_) {
        throw std::length_error("vandrel::NameList: more than 2^31 - 1 texts");
    }
    if (bytes == 0) {
        // Texts shared with another list are coming.
        refs_.reserve(size_ + count);
        return;
    }
    const std::size_t size = store_ ? store_->bytes.size() : 0;
    if (bytes > kMaxBytes - size) {
        throw std::length_error("vandrel::NameList: more than 4 GiB of text");
    }
    Store& store = OwnStore();
    store.starts.reserve(store.starts.size() + count);
    store.bytes.reserve(size + bytes);
    if (!inOrder_) {
        refs_.reserve(size_ + count);
    }
}

void NameList::Swap(std::size_t i, std::size_t j) {
    assert(i < size_ && j < size_);
    WriteRefs();
    std::swap(refs_[i], refs_[j]);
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
