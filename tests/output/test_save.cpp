/*
 * Tests saveResults, which writes the document as UTF-8 with CR LF line ends to the chosen path
 * and writes a trimmed copy of tmp.gec beside it. It also splits the aln.gsi and prf.gsi of the
 * work folder into numbered parts named after the chosen file's stem. It returns the written paths
 * in writing order and removes the consumed GSI files from the work folder. Records are built with
 * the gsi*Record helpers, so the expected files follow the same record format. On a write failure
 * it throws, keeps what is already written and leaves the remaining sources in place.
 */
#include "output/Save.h"

#include "TestFiles.h"
#include "common/Error.h"
#include "common/TextFile.h"
#include "output/Gsi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;
using test::fileBytes;
using test::WorkFolder;

namespace fs = std::filesystem;

// aln.gsi with its header and `count` straight records at stations 1, 2, 3 ...
std::vector<std::string> alignmentRecords(int count) {
    // The header is always the first line, followed by straight records at stations 1 to count.
    std::vector<std::string> records{gsiAlignmentHeader()};
    for (int i = 1; i <= count; ++i)
        records.push_back(gsiStraightRecord(std::to_string(i), "0", "0"));
    return records;
}

// Every part repeats the header, taken from records.front(), and then holds records [from, to).
// Index 0 is the header, so data records start at index 1.
std::vector<std::string> slice(const std::vector<std::string>& records, int from, int to) {
    std::vector<std::string> part{records.front()};
    part.insert(part.end(), records.begin() + from, records.begin() + to);
    return part;
}

struct PartCase {
    const char* name;
    int records;
    std::vector<std::pair<int, int>> parts; // data record ranges [from, to) of each part
};

// A part takes up to 91 data records. Once a part is full a new one is opened, even with nothing
// left for it, which is why 91 records give a second part holding only the header. For 200 records
// the split is 91 + 91 + 18. Entries after the first in the returned list are the parts, named
// aln_<n><stem>.gsi.
TEST(SaveResults, SplitsGsiFilesIntoPartsOfAtMost91Records) {
    const PartCase cases[] = {
        {"header only", 0, {{1, 1}}},
        {"90 records fit one part", 90, {{1, 91}}},
        {"91 records leave a second part with the header only", 91, {{1, 92}, {92, 92}}},
        {"200 records", 200, {{1, 92}, {92, 183}, {183, 201}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder temp, target;
        const std::vector<std::string> records = alignmentRecords(c.records);
        saveLines(temp / "aln.gsi", records);
        const std::vector<fs::path> written = saveResults("", target / "proje.xml", temp.path());

        ASSERT_EQ(written.size(), 1 + c.parts.size());
        for (std::size_t n = 0; n < c.parts.size(); ++n) {
            const fs::path part = target / ("aln_" + std::to_string(n + 1) + "proje.gsi");
            EXPECT_EQ(written[1 + n], part);
            EXPECT_EQ(fileBytes(part), joinLines(slice(records, c.parts[n].first, c.parts[n].second)));
        }
        EXPECT_FALSE(fs::exists(target / ("aln_" + std::to_string(c.parts.size() + 1) + "proje.gsi")));
        EXPECT_FALSE(fs::exists(temp / "aln.gsi"));
    }
}

// Transitions on either side of the -250 curve have their 60 turned into -60. Those around the 250
// curve are unchanged, and so are the entry transition followed by a straight and the straights
// around the -300 curve.
TEST(SaveResults, GivesTransitionsNextToACounterClockwiseCurveItsSign) {
    WorkFolder temp, target;
    saveLines(temp / "aln.gsi",
              {gsiAlignmentHeader(), gsiStraightRecord("0", "0", "0"),
               gsiEntryTransitionRecord("100", "60", "1", "2"), gsiCurveRecord("160", "-250", "1", "2"),
               gsiExitTransitionRecord("200", "60", "1", "2"), gsiEntryTransitionRecord("300", "60", "1", "2"),
               gsiCurveRecord("360", "250", "1", "2"), gsiExitTransitionRecord("400", "60", "1", "2"),
               gsiEntryTransitionRecord("500", "60", "1", "2"), gsiStraightRecord("560", "0", "0"),
               gsiCurveRecord("600", "-300", "1", "2"), gsiStraightRecord("700", "0", "0"),
               gsiEndOfAlignmentRecord("800", "0", "0")});
    saveResults("", target / "proje.xml", temp.path());
    EXPECT_THAT(readTextLines(target / "aln_1proje.gsi"),
                ElementsAre(gsiAlignmentHeader(), gsiStraightRecord("0", "0", "0"),
                            gsiEntryTransitionRecord("100", "-60", "1", "2"), gsiCurveRecord("160", "-250", "1", "2"),
                            gsiExitTransitionRecord("200", "-60", "1", "2"),
                            gsiEntryTransitionRecord("300", "60", "1", "2"), gsiCurveRecord("360", "250", "1", "2"),
                            gsiExitTransitionRecord("400", "60", "1", "2"),
                            gsiEntryTransitionRecord("500", "60", "1", "2"), gsiStraightRecord("560", "0", "0"),
                            gsiCurveRecord("600", "-300", "1", "2"), gsiStraightRecord("700", "0", "0"),
                            gsiEndOfAlignmentRecord("800", "0", "0")));
}

// Horizontal lines are cut to 64 characters and vertical lines to 40. The two vertical points
// ending in the escaped codes are dropped. Of the two free lines, the one holding ORTA and MENE is
// kept and cut, while the one holding the escaped prefix together with ORTA is dropped.
TEST(SaveResults, SavesACleanedCopyOfTheWorkFile) {
    WorkFolder temp, target;
    const std::string element = "  TF      0+000.000        100.000        100.000          0.000";
    const std::string spiral = "  TS      0+100.000       1000.000       1100.000        100.000        223.607 ORTA";
    const std::string point = "0+000.000        100.000          0.000          0.000 MENE";
    writeFile(temp / "tmp.gec", joinLines({"// Horizontal  //", "{", element, spiral, "}", "// Vertical //", "{", point,
                                           "0+150.000        107.500          0.000          0.000 G\xDDR\xDD\xDE",
                                           "0+250.000        109.500          0.000          0.000 \xC7IKI\xDE",
                                           "ORTA and MENE: the later test cuts to forty characters, not 64",
                                           "G\xDDR\xDD wins over ORTA", "}"}));
    saveResults("", target / "proje.xml", temp.path());
    EXPECT_THAT(readTextLines(target / "proje.gec"),
                ElementsAre("// Horizontal  //", "{", element, spiral.substr(0, 64), "}", "// Vertical //", "{",
                            point.substr(0, 40), "ORTA and MENE: the later test cuts to fo", "}"));
    EXPECT_TRUE(fs::exists(temp / "tmp.gec"));
}

TEST(SaveResults, NamesEveryFileAfterTheChosenName) {
    WorkFolder temp, target;
    fs::create_directory(target / "site.xml.d");
    const fs::path chosen = target / "site.xml.d" / "Road.XML";
    writeFile(temp / "tmp.gec", "// Horizontal  //\r\n");
    saveLines(temp / "aln.gsi", alignmentRecords(1));
    saveLines(temp / "prf.gsi", {gsiProfileHeader()});
    saveLines(temp / "crs.gsi", {gsiCrossSectionHeader()});
    // The document is saved as UTF-8, every line ended by CR LF.
    EXPECT_THAT(saveResults("<a>\xDE\xFD\n</a>", chosen, temp.path()),
                ElementsAre(chosen, target / "site.xml.d" / "Road.gec", target / "site.xml.d" / "aln_1Road.gsi",
                            target / "site.xml.d" / "prf_1Road.gsi"));
    // Each single high byte of the document becomes a two-byte UTF-8 sequence, and the lone LF
    // becomes CR LF.
    EXPECT_EQ(fileBytes(chosen), "<a>\xC5\x9E\xC4\xB1\r\n</a>\r\n");
    for (const char* name : {"aln.gsi", "prf.gsi", "crs.gsi"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fs::exists(temp / name));
    }
}

// With a .txt name the copy's name is the whole chosen name plus .gec, and the document keeps its
// exact bytes.
TEST(SaveResults, NeverReplacesTheDocumentWithTheWorkFileCopy) {
    WorkFolder temp, target;
    writeFile(temp / "tmp.gec", "// Horizontal  //\r\n");
    saveResults("<LandXML/>\r\n", target / "proje.txt", temp.path());
    EXPECT_EQ(fileBytes(target / "proje.txt"), "<LandXML/>\r\n");
    EXPECT_EQ(fileBytes(target / "proje.txt.gec"), "// Horizontal  //\r\n");
}

// A folder at the first part's path makes that write fail. The document and the work file copy
// written before it remain, both GSI sources stay in the work folder, and prf parts are never
// reached.
TEST(SaveResults, StopsAtAFileThatCannotBeWrittenAndKeepsWhatWasWritten) {
    WorkFolder temp, target;
    writeFile(temp / "tmp.gec", "// Horizontal  //\r\n");
    saveLines(temp / "aln.gsi", alignmentRecords(1));
    saveLines(temp / "prf.gsi", {gsiProfileHeader()});
    fs::create_directory(target / "aln_1proje.gsi"); // a folder where the first part should go
    EXPECT_THAT([&] { saveResults("<LandXML/>\r\n", target / "proje.xml", temp.path()); },
                ThrowsMessage<Error>(HasSubstr("aln_1proje.gsi")));
    EXPECT_TRUE(fs::exists(target / "proje.xml"));
    EXPECT_TRUE(fs::exists(target / "proje.gec"));
    EXPECT_TRUE(fs::exists(temp / "aln.gsi"));
    EXPECT_TRUE(fs::exists(temp / "prf.gsi"));
    EXPECT_FALSE(fs::exists(target / "prf_1proje.gsi"));
}

} // namespace
} // namespace velkor
