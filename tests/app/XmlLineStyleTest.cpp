/*
 * Checks xmlLineStyle, which splits one line of XML into runs of styles for colouring, and
 * tagStateAfter, which tells whether a line leaves a tag open. Lines are styled one at a time, so
 * a caller passes insideTag for a line that continues a tag from the line before. tagStateAfter
 * gives that flag for the next line. A line with no angle bracket at all, such as a lone
 * attribute, gives Unknown.
 */
#include "app/XmlLineStyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkor {
namespace {

// The styles of a line written out a letter each: t text, T tag, A attribute, V value, O other, C comment,
// E entity, / tag end, < and > the declaration's start and end.
std::string letters(const std::vector<StyleRun>& runs) {
    std::string text;
    for (const StyleRun& run : runs) {
        // A style without a case in the switch shows as '?', so it fails the comparison instead of
        // vanishing from the string.
        char letter = '?';
        switch (run.style) {
        case XmlStyle::Text: letter = 't'; break;
        case XmlStyle::Tag: letter = 'T'; break;
        case XmlStyle::Attribute: letter = 'A'; break;
        case XmlStyle::Value: letter = 'V'; break;
        case XmlStyle::Other: letter = 'O'; break;
        case XmlStyle::Comment: letter = 'C'; break;
        case XmlStyle::Entity: letter = 'E'; break;
        case XmlStyle::TagEnd: letter = '/'; break;
        case XmlStyle::DeclarationStart: letter = '<'; break;
        case XmlStyle::DeclarationEnd: letter = '>'; break;
        }
        // One letter for each byte of the run, so an expected string is as long as its line. For
        // "\t<P id="1">" that is t for the tab, TT for "<P", O for the blank, AA for id, O for
        // "=", VVV for the quoted value and T for ">".
        text.append(run.length, letter);
    }
    return text;
}

TEST(XmlLineStyle, ColoursEachPartOfALine) {
    struct Case {
        const char* name;
        std::string line;
        bool insideTag;
        std::string styles;
    };
    const Case kCases[] = {
        {"element with text", "\t<P id=\"1\">1 2</P>", false, "tTTOAAOVVVTtttTTTT"},
        {"declaration", "<?xml version=\"1.0\"?>", false, "<<<<<OAAAAAAAOVVVVV>>"},
        {"empty element", "<F/>", false, "TT//"},
        {"attributes going on from the line before", "date=\"x\" a=\"b\">", true, "AAAAOVVVOAOVVVT"},
        {"comment and entity", "<!-- c -->&amp;x", false, "CCCCCCCCCCEEEEEt"},
        {"a tag left open at the end", "<LandXML a=\"b\"", false, "TTTTTTTTOAOVVV"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The case left open at the end shows that the tag's letters run to the line's end with no
        // closing style. tagStateAfter on such a line gives Inside.
        EXPECT_EQ(letters(xmlLineStyle(c.line, c.insideTag)), c.styles);
    }
}

TEST(XmlLineStyle, TellsWhetherALineLeavesATagOpen) {
    EXPECT_EQ(tagStateAfter("<LandXML xmlns=\"a\""), TagState::Inside);
    EXPECT_EQ(tagStateAfter("date=\"x\">"), TagState::Outside);
    EXPECT_EQ(tagStateAfter("<a>text</a>"), TagState::Outside);
    EXPECT_EQ(tagStateAfter("xsi:schemaLocation=\"x y\""), TagState::Unknown);
}

} // namespace
} // namespace velkor
