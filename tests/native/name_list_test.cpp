#include "name_list.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vandrel {
namespace {

using Texts = std::vector<std::string>;

NameList Of(const Texts& texts) {
    NameList list;
    for (const std::string& text : texts) {
        list.Append(text);
    }
    return list;
}

TEST(NameList, KeepsTextsInOrderExactly) {
    const Texts texts{"Anna", "", "Bob*", " x ", std::string("a\0b", 3), "Anna"};
    const NameList list = Of(texts);
    EXPECT_EQ(list.Size(), texts.size());
    EXPECT_FALSE(list.Empty());
    EXPECT_EQ(list.ToVector(), texts);
    EXPECT_EQ(list[2], "Bob*");
    EXPECT_EQ(list[4].size(), 3U);
    EXPECT_EQ(list.ByteSize(), 4U + 0 + 4 + 3 + 3 + 4);
}

TEST(NameList, SwapExchangesTwoTexts) {
    NameList list = Of({"a", "bb", "ccc"});
    list.Swap(0, 2);
    EXPECT_EQ(list.ToVector(), (Texts{"ccc", "bb", "a"}));
    list.Swap(1, 1);
    EXPECT_EQ(list.ToVector(), (Texts{"ccc", "bb", "a"}));
    list.Append("d");
    EXPECT_EQ(list.ToVector(), (Texts{"ccc", "bb", "a", "d"}));
}

TEST(NameList, ClearAndReleaseEmpty) {
    NameList list = Of({"a", "b"});
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.ByteSize(), 0U);
    list.Append("c");
    EXPECT_EQ(list.ToVector(), Texts{"c"});
    list.Release();
    EXPECT_TRUE(list.Empty());
    list.Append("d");
    EXPECT_EQ(list.ToVector(), Texts{"d"});
}

TEST(NameList, HasValueSemantics) {
    NameList a = Of({"x", "y"});
    NameList b = a;
    b.Swap(0, 1);
    b.Append("z");
    EXPECT_EQ(a.ToVector(), (Texts{"x", "y"}));
    EXPECT_EQ(b.ToVector(), (Texts{"y", "x", "z"}));
    a = b;
    EXPECT_TRUE(a == b);
}

TEST(NameList, EqualityComparesTextsNotLayout) {
    NameList swapped = Of({"b", "a"});
    swapped.Swap(0, 1);  // same texts as {"a", "b"}, bytes laid out differently
    EXPECT_TRUE(swapped == Of({"a", "b"}));
    EXPECT_FALSE(Of({"a", "b"}) == Of({"a", "b", ""}));
    EXPECT_FALSE(Of({"ab", ""}) == Of({"a", "b"}));
    EXPECT_TRUE(NameList() == NameList());
}

TEST(NameList, AppendsItsOwnTextsThroughReallocation) {
    NameList list;
    Texts expected{"0123456789"};
    list.Append(expected[0]);
    for (int i = 0; i < 20; ++i) {
        list.Append(list[list.Size() - 1]);
        expected.push_back(expected.back());
        list.Append(list[0].substr(3, 4));
        expected.emplace_back("3456");
    }
    EXPECT_EQ(list.ToVector(), expected);
}

TEST(NameList, ReserveKeepsContent) {
    NameList list = Of({"a"});
    list.Reserve(1000, 100000);
    list.Append("b");
    EXPECT_EQ(list.ToVector(), (Texts{"a", "b"}));
}

// Lists that took texts from one another share one buffer; whatever one of them does
// afterwards, the others keep their texts.
TEST(NameList, ListsSharingTextsStayIndependent) {
    NameList roster = Of({"Anna", "Bob*", "Cleo"});
    NameList taken;
    taken.AppendFrom(roster, 1, 3);  // "Bob" without its marker
    taken.AppendFrom(roster, 0, 4);
    NameList copy = taken;
    EXPECT_EQ(taken.ToVector(), (Texts{"Bob", "Anna"}));
    EXPECT_EQ(taken.ByteSize(), 7U);

    for (int i = 0; i < 1000; ++i) {  // grows, and so moves, the shared buffer
        roster.Append("filler " + std::to_string(i));
    }
    taken.Swap(0, 1);
    EXPECT_EQ(taken.ToVector(), (Texts{"Anna", "Bob"}));
    EXPECT_EQ(copy.ToVector(), (Texts{"Bob", "Anna"}));

    roster.Clear();  // must not empty the bytes that `taken` still reads
    roster.Append("Zed");
    EXPECT_EQ(taken.ToVector(), (Texts{"Anna", "Bob"}));
    taken.Release();
    EXPECT_EQ(copy.ToVector(), (Texts{"Bob", "Anna"}));
    EXPECT_EQ(roster.ToVector(), Texts{"Zed"});
}

// A list that was only appended to reads its store in order; copies of it, and lists
// that take a text less its last byte, read the same store by place. Each must keep its
// own texts when another appends to the store they share.
TEST(NameList, CopiesAndShortenedTextsShareOneStore) {
    NameList a = Of({"Anna*", "Bob"});
    NameList b = a;
    a.Append("Cleo");
    b.Append("Dan*");
    b.Append("Eve");
    a.Append("Finn");
    EXPECT_EQ(a.ToVector(), (Texts{"Anna*", "Bob", "Cleo", "Finn"}));
    EXPECT_EQ(b.ToVector(), (Texts{"Anna*", "Bob", "Dan*", "Eve"}));
    EXPECT_EQ(b.ByteSize(), 15U);

    NameList names;
    names.AppendFrom(b, 0, 4);  // "Anna"
    names.AppendFrom(b, 2, 3);  // "Dan"
    NameList shorter;
    shorter.AppendFrom(names, 0, 4);
    shorter.AppendFrom(names, 0, 3);  // a text cut twice is copied
    shorter.AppendFrom(names, 1, 3);
    shorter.AppendFrom(b, 1, 1);
    shorter.Swap(0, 3);
    EXPECT_EQ(names.ToVector(), (Texts{"Anna", "Dan"}));
    EXPECT_EQ(shorter.ToVector(), (Texts{"B", "Ann", "Dan", "Anna"}));
    EXPECT_EQ(shorter.ByteSize(), 11U);
    a.Clear();
    b.Release();
    EXPECT_EQ(shorter.ToVector(), (Texts{"B", "Ann", "Dan", "Anna"}));
}

TEST(NameList, AppendFromCopiesIntoAListWithTextsOfItsOwn) {
    const NameList source = Of({"Anna*", "Bob"});
    NameList list = Of({"Cleo"});
    list.AppendFrom(source, 0, 4);
    list.AppendFrom(list, 1, 2);  // from itself
    list.AppendFrom(source, 1, 0);
    EXPECT_EQ(list.ToVector(), (Texts{"Cleo", "Anna", "An", ""}));
    EXPECT_EQ(list.ByteSize(), 10U);
    EXPECT_EQ(source.ToVector(), (Texts{"Anna*", "Bob"}));
}

// A list holds at most 4 GiB - 1 bytes of text and fewer than 2^31 texts: its 32-bit
// references could not say more. The
// text comes from a reserved, never touched mapping, so no memory is spent.
TEST(NameList, RefusesMoreThan4GiBAndKeepsItsTexts) {
    const std::size_t size = std::size_t{1} << 32;
    void* mapping =
        ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    const std::string_view huge(static_cast<const char*>(mapping), size);

    NameList list = Of({"a", "bc"});
    EXPECT_THROW(list.Append(huge), std::length_error);
    EXPECT_THROW(list.Append(huge.substr(0, NameList::kMaxBytes - 2)), std::length_error);
    EXPECT_THROW(list.Reserve(1, NameList::kMaxBytes), std::length_error);
    EXPECT_THROW(list.Reserve(std::size_t{1} << 31, 0), std::length_error);
    EXPECT_EQ(list.ToVector(), (Texts{"a", "bc"}));
    ::munmap(mapping, size);
}

}  // namespace
}  // namespace vandrel
