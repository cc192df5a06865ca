/*
 * Checks FlatIndex as a map from keys to numbers through tryAdd and find. A repeated key keeps the
 * number it was first added with, a key never added finds 0, and keys whose hashes all collide are
 * still told apart.
 */
#include "formats/netcad/FlatIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace velkor {
namespace {

TEST(FlatIndex, KeepsTheFirstNumberOfEachKeyWhileGrowing) {
    std::vector<std::string> texts;
    // 5000 texts cycle through 1000 keys, so each key is added five times; i + 1 keeps every
    // stored number above 0, the value find returns for a missing key.
    for (int i = 0; i < 5000; ++i)
        texts.push_back("P" + std::to_string(i % 1000));
    FlatIndex<std::string_view, std::hash<std::string_view>> index;
    for (std::size_t i = 0; i < texts.size(); ++i)
        index.tryAdd(texts[i], static_cast<std::uint32_t>(i + 1));
    for (int i = 0; i < 1000; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(index.find("P" + std::to_string(i)), static_cast<std::uint32_t>(i + 1));
    }
    EXPECT_EQ(index.find("P1000"), 0u);
    EXPECT_EQ(index.find(""), 0u);
}

TEST(FlatIndex, CollidingKeysAreKeptApart) {
    struct SameHash {
        std::size_t operator()(int) const { return 7; }
    };
    FlatIndex<int, SameHash> index(0);
    for (int key = 0; key < 40; ++key)
        index.tryAdd(key * 3, static_cast<std::uint32_t>(key + 100));
    // Key 3 already holds 101 from key 1 of the loop; this second add must leave it unchanged.
    index.tryAdd(3, 1);
    for (int key = 0; key < 40; ++key)
        EXPECT_EQ(index.find(key * 3), static_cast<std::uint32_t>(key + 100));
    EXPECT_EQ(index.find(4), 0u);
}

} // namespace
} // namespace velkor
