/*
 * Checks the fixed-column lines the NetCAD work file is written with, and how nextField splits
 * them back. Element and spiral lines start with two blanks and a code and put every field in 15
 * right-aligned columns. Vertical lines start with the bare station. A field that fills its column
 * keeps one blank before it so nextField can still separate it. The tests also cover the cleaned
 * copy of a work file and the name given to that copy.
 */
#include "formats/netcad/NetcadDrivers.h"
#include "formats/netcad/WorkFile.h"
#include "text/TextFields.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace velkor {
namespace {

using ::testing::ElementsAre;

TEST(WorkFile, ElementLineIsSixtyFourCharactersWithATwoLetterCode) {
    const std::string line = elementLine("TF", "0+000.000", "1000.000", "2000.000", "0.000");
    // Four characters for the blanks and code, plus four 15-character columns, make 4 + 60 = 64.
    EXPECT_EQ(line, "  TF"
                    "      0+000.000"
                    "       1000.000"
                    "       2000.000"
                    "          0.000");
    EXPECT_EQ(line.size(), 64u);
}

TEST(WorkFile, SpiralLineAddsAAndOrtaToEightyFourCharacters) {
    const std::string line = spiralLine("TS", "0+160.000", "498355.372", "4421950.200", "60.000", "144.914");
    // Five columns plus " ORTA" give 4 + 75 + 5 = 84.
    EXPECT_EQ(line, "  TS"
                    "      0+160.000"
                    "     498355.372"
                    "    4421950.200"
                    "         60.000"
                    "        144.914"
                    " ORTA");
    EXPECT_EQ(line.size(), 84u);
}

TEST(WorkFile, VerticalLinesHaveNoLeadingBlanks) {
    struct Case {
        const char* name;
        const char* marker;
        std::string expected;
    };
    const Case kCases[] = {
        {"profile point", kProfilePointMarker, "0+200.000        105.000        100.000      -2500.000 MENE"},
        {"curve entry", kCurveEntryMarker,
         "0+200.000        105.000        100.000      -2500.000 G\xDDR\xDD\xDE"},
        {"curve exit", kCurveExitMarker,
         "0+200.000        105.000        100.000      -2500.000 \xC7IKI\xDE"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verticalLine("0+200.000", "105.000", "100.000", "-2500.000", c.marker), c.expected);
    }
}

TEST(WorkFile, FieldsThatFillTheColumnKeepABlankBeforeThem) {
    struct Case {
        const char* name;
        const char* y;
        const char* yColumn;
    };
    // The three-letter code makes the prefix five characters, and the station is still padded to
    // 15 columns. A y value of 15 or 17 characters gets exactly one leading blank instead of
    // overflowing into the station.
    const Case kCases[] = {
        {"fourteen characters", "4421950.200000", " 4421950.200000"},
        {"exactly fifteen", "4421950.2000000", " 4421950.2000000"},
        {"seventeen", "12345678901234.56", " 12345678901234.56"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string line = elementLine("TSX", "123+456.789", c.y, "4421950.200", "60.000");
        EXPECT_EQ(line, std::string("  TSX"
                                    "    123+456.789") +
                            c.yColumn +
                            "    4421950.200"
                            "         60.000");
        for (const char* field : {"TSX", "123+456.789", c.y, "4421950.200", "60.000"})
            EXPECT_EQ(nextField(line), field);
        // nextField consumes the line, so it returns the empty text once all five fields have been
        // taken.
        EXPECT_EQ(nextField(line), "");
    }
}

TEST(WorkFile, LongVerticalFieldsStaySplittable) {
    std::string line =
        verticalLine("0+200.000", "1234567890.12345", "100.000", "-2500.000", kProfilePointMarker);
    // The 16-character elevation is preceded by one blank rather than padded, and the columns
    // after it keep their width.
    EXPECT_EQ(line, "0+200.000 1234567890.12345        100.000      -2500.000 MENE");
    for (const char* field : {"0+200.000", "1234567890.12345", "100.000", "-2500.000", "MENE"})
        EXPECT_EQ(nextField(line), field);
}

TEST(WorkFile, SavedCopyIsCleaned) {
    // Lines holding ORTA are cut to 64 characters and lines holding MENE to 40, with the MENE cut
    // applying when a line holds both. Entry and exit lines are dropped, and so is a line with the
    // entry marker's leading bytes even though it also holds ORTA.
    EXPECT_THAT(cleanedWorkFile({"// Horizontal  //", "{",
                                 "  TS      0+100.000       1000.000       1100.000        100.000        223.607 ORTA",
                                 "0+000.000        100.000          0.000          0.000 MENE",
                                 "0+150.000        107.500          0.000          0.000 G\xDDR\xDD\xDE",
                                 "0+250.000        109.500          0.000          0.000 \xC7IKI\xDE",
                                 "ORTA and MENE: the later test cuts to forty characters, not 64",
                                 "G\xDDR\xDD wins over ORTA", "}"}),
                ElementsAre("// Horizontal  //", "{",
                            "  TS      0+100.000       1000.000       1100.000        100.000",
                            "0+000.000        100.000          0.000 ", "ORTA and MENE: the later test cuts to fo",
                            "}"));
}

TEST(WorkFile, CopyNeverReplacesTheDocumentWithTheWorkFileCopy) {
    // A .xml extension, in any letter case, is replaced by .gec; any other name gets .gec
    // appended. A dot in a folder name is not taken as the extension.
    EXPECT_EQ(workFileCopyName("/yol/proje.txt"), "/yol/proje.txt.gec");
    EXPECT_EQ(workFileCopyName("/yol.xml/proje.XML"), "/yol.xml/proje.gec");
}

} // namespace
} // namespace velkor
