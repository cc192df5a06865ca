/*
 * Checks the two offset conversions between the single-byte code-page text and its UTF-8 form.
 * Utf8Position counts the UTF-8 bytes before a character. Cp1254Position maps a UTF-8 offset back,
 * rounds an offset inside a multi-byte character down to that character, and maps offsets past the
 * end to the text's length.
 */
#include "app/ViewPositions.h"

#include <gmock/gmock.h>

namespace velkor {
namespace {

// "a", "Ş" (two UTF-8 bytes), "b", "€" (three), "c"
const std::string kText = "a\xDE" "b\x80" "c";

TEST(Utf8Position, CountsTheUtf8BytesOfEveryCharacterBefore) {
    const std::size_t expected[] = {0, 1, 3, 4, 7, 8};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Utf8Position(kText, i), expected[i]);
    }
}

TEST(Cp1254Position, MapsBackAndTreatsInnerBytesAsTheCharacterStart) {
    const std::size_t expected[] = {0, 1, 1, 2, 3, 3, 3, 4, 5, 5};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Cp1254Position(kText, i), expected[i]);
    }
}

} // namespace
} // namespace velkor
