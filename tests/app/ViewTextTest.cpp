/*
 * Checks that toViewText gives the same bytes as the plain code-page conversion, and that
 * ViewPositionMap answers the same offset questions as the free position functions. The map is
 * built from a text and is then given that same text again at every query. The long text is
 * checked at offsets on both sides of multiples of 65536, where the test name says blocks meet. An
 * offset past the end maps to the length of the whole converted text.
 */
#include "app/ViewText.h"
#include "text/Encoding.h"

#include <gmock/gmock.h>

namespace velkor {
namespace {

// "a", "Ş" (two UTF-8 bytes), "b", "€" (three), "c"
const std::string kShort = "a\xDE"
                           "b\x80"
                           "c";

TEST(ToViewText, GivesTheSameBytesAsTheCodePageConversion) {
    std::string every;
    // Bytes 1 to 255 cover every byte value of the code page except zero, so each character's
    // conversion is compared at least once.
    for (int b = 1; b < 256; ++b)
        every.push_back(static_cast<char>(b));
    EXPECT_EQ(toViewText(every), cp1254ToUtf8(every));
    EXPECT_EQ(toViewText(""), "");
}

TEST(ViewPositionMap, MapsOffsetsOfAShortText) {
    const ViewPositionMap map(kShort);
    const std::size_t utf8[] = {0, 1, 3, 4, 7, 8};
    for (std::size_t i = 0; i < std::size(utf8); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(map.utf8Position(kShort, i), utf8[i]);
    }
    const std::size_t back[] = {0, 1, 1, 2, 3, 3, 3, 4, 5, 5};
    for (std::size_t i = 0; i < std::size(back); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(map.cp1254Position(kShort, i), back[i]);
    }
}

TEST(ViewPositionMap, AgreesWithTheConvertedPrefixAcrossBlocks) {
    std::string text;
    while (text.size() < 200000)
        text += "<Pnt>\xDE"
                "ev\xFD \x80 1.5</Pnt>\r\n";
    const ViewPositionMap map(text);
    for (std::size_t position : {0ul, 1ul, 65535ul, 65536ul, 65537ul, 131072ul, 199999ul, text.size()}) {
        SCOPED_TRACE(position);
        const std::size_t utf8 = toViewText(text.substr(0, position)).size();
        EXPECT_EQ(map.utf8Position(text, position), utf8);
        EXPECT_EQ(map.cp1254Position(text, utf8), position);
    }
    EXPECT_EQ(map.utf8Position(text, text.size() + 10), toViewText(text).size());
}

TEST(ViewPositionMap, AnEmptyTextMapsToZero) {
    const ViewPositionMap map("");
    EXPECT_EQ(map.utf8Position("", 0), 0u);
    EXPECT_EQ(map.cp1254Position("", 5), 0u);
}

} // namespace
} // namespace velkor
