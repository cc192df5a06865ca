/*
 * Checks the byte-level text helpers: replaceIgnoringCase, which folds case for Windows-1254
 * letters as well as ASCII, and replaceByte, which swaps or drops one byte value.
 */
#include "text/ReportText.h"

#include <gtest/gtest.h>

namespace velkor {
namespace {

TEST(ReportText, ReplaceIgnoringCaseFoldsWindows1254Letters) {
    struct Case {
        const char* name;
        std::string text;
        std::string from;
        std::string to;
        std::string expected;
    };
    // Each case pairs the upper and lower forms of a code page letter. An empty pattern or a
    // missing match returns the text unchanged.
    const Case kCases[] = {
        {"ASCII in both cases", "L= 1 l= 2", "L=", "", " 1  2"},
        {"every occurrence", "PSPSps", "PS", "PE", "PEPEPE"},
        {"Ş and ş", "\xDEK SOME \xFEk some", "\xDEK SOME", "", " "},
        {"Ç, ç and the dotted and dotless i", "\xC7IKI\xDE|\xE7\xFDk\xFD\xFE|\xE7iki\xFE|\xC7\xDDK\xDD\xDE",
         "\xC7IKI\xDE", "X", "X|X|X|X"},
        {"Ğ and ğ", "DO\xD0RU do\xF0ru", "DO\xD0RU", "S", "S S"},
        {"no match leaves the text", "G\xDDR\xDD\xDE", "G\xDDR\xDD\xDEX", "", "G\xDDR\xDD\xDE"},
        {"empty pattern leaves the text", "abc", "", "x", "abc"},
        {"replacement is not searched again", "aaa", "a", "aa", "aaaaaa"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replaceIgnoringCase(c.text, c.from, c.to), c.expected);
    }
}

TEST(ReportText, ReplaceByteReplacesOrRemoves) {
    EXPECT_EQ(replaceByte("\xB3"
                          "a\xB3"
                          "b\xB3",
                          '\xB3', ' '),
              " a b ");
    // A zero replacement byte removes the byte, so both '+' signs vanish from "0+123.456+".
    EXPECT_EQ(replaceByte("0+123.456+", '+', '\0'), "0123.456");
}

} // namespace
} // namespace velkor
