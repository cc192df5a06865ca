/*
 * Covers the save side of the pipeline. gsiParts splits GSI records into parts, alignmentGsi turns
 * an Alignment into GSI records, and savedDocumentText and cleanedWorkFile shape the document and
 * the work-file copy. saveResults writes every result file under names taken from the chosen
 * document, and refuseInputsAsOutputs stops a save that would overwrite an input. Many tests start
 * from the example road converted into a temporary work folder, and they check that a failed save,
 * whether from a blocked name or a full disk, leaves earlier files exactly as they were.
 */
#include "pipeline/Save.h"

#include "Conversions.h"
#include "TestFiles.h"
#include "platform/Error.h"
#include "formats/gsi/Gsi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace velkor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::ThrowsMessage;
using test::fileBytes;
using test::TemporaryFolder;

namespace fs = std::filesystem;

// A header and `count` straight records at stations 1, 2, 3 ...
std::vector<std::string> alignmentRecords(int count) {
    // Index 0 is the header, so record i is the straight at station i, which matches the ranges in
    // the cases below.
    std::vector<std::string> records{gsiAlignmentHeader()};
    for (int i = 1; i <= count; ++i)
        records.push_back(gsiStraightRecord(i, 0, 0));
    return records;
}

std::vector<std::string> slice(const std::vector<std::string>& records, int from, int to) {
    // Every part repeats the header, followed by data records [from, to).
    std::vector<std::string> part{records.front()};
    part.insert(part.end(), records.begin() + from, records.begin() + to);
    return part;
}

TEST(GsiParts, HoldAtMost91RecordsAfterTheHeader) {
    struct Case {
        const char* name;
        int records;
        std::vector<std::pair<int, int>> parts; // data record ranges [from, to) of each part
    };
    // A part holds the header and up to 91 records. No records still gives one part, and exactly
    // 91 adds a trailing part with only the header. 200 records split as 91, 91 and 18.
    const Case kCases[] = {
        {"header only", 0, {{1, 1}}},
        {"90 records fit one part", 90, {{1, 91}}},
        {"91 records leave a second part with the header only", 91, {{1, 92}, {92, 92}}},
        {"200 records", 200, {{1, 92}, {92, 183}, {183, 201}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto records = alignmentRecords(c.records);
        const auto parts = gsiParts(records);
        ASSERT_EQ(parts.size(), c.parts.size());
        for (std::size_t n = 0; n < parts.size(); ++n)
            EXPECT_EQ(parts[n], slice(records, c.parts[n].first, c.parts[n].second));
    }
}

// An element of a model written to GSI: kind, start station, and for curves the signed radius.
HorizontalElement element(ElementKind kind, double station, double parameter = 0, bool exit = false) {
    // All elements share the start point (1, 2) and A = 60. A spiral's radius of 250 goes at its
    // end when it enters and at its start when it exits.
    HorizontalElement e;
    e.kind = kind;
    e.start.station.value = station;
    e.start.y.value = 1;
    e.start.x.value = 2;
    e.parameter.value = parameter;
    e.clothoidA.value = 60;
    if (kind == ElementKind::Spiral)
        (exit ? e.radiusStart : e.radiusEnd) = 250;
    return e;
}

TEST(AlignmentGsi, SavedPartsGiveTransitionsNextToACounterClockwiseCurveItsSign) {
    Alignment alignment;
    alignment.elements = {element(ElementKind::Line, 0),          element(ElementKind::Spiral, 100),
                          element(ElementKind::Curve, 160, -250), element(ElementKind::Spiral, 200, 0, true),
                          element(ElementKind::Spiral, 300),      element(ElementKind::Curve, 360, 250),
                          element(ElementKind::Spiral, 400, 0, true), element(ElementKind::Spiral, 500),
                          element(ElementKind::Line, 560),        element(ElementKind::Curve, 600, -300),
                          element(ElementKind::Line, 700)};
    // The end station becomes the closing end-of-alignment record at 800.
    alignment.end.station.value = 800;
    // With minus set, only the two transitions around the -250 curve are signed. The -300 curve
    // has a Line before it and none after it, so no transition touches it.
    const auto records = [&](bool minus) {
        return std::vector<std::string>{
            gsiAlignmentHeader(),
            gsiStraightRecord(0, 1, 2),
            gsiEntryTransitionRecord(100, 60, 1, 2, minus),
            gsiCurveRecord(160, -250, 1, 2),
            gsiExitTransitionRecord(200, 60, 1, 2, minus),
            gsiEntryTransitionRecord(300, 60, 1, 2),
            gsiCurveRecord(360, 250, 1, 2),
            gsiExitTransitionRecord(400, 60, 1, 2),
            gsiEntryTransitionRecord(500, 60, 1, 2), // not directly before the curve
            gsiStraightRecord(560, 1, 2),
            gsiCurveRecord(600, -300, 1, 2),
            gsiStraightRecord(700, 1, 2),
            gsiEndOfAlignmentRecord(800, 0, 0)};
    };
    // The flag turns the sign on or off. When it is off, no transition is signed.
    EXPECT_EQ(alignmentGsi(alignment, true), records(true));
    EXPECT_EQ(alignmentGsi(alignment, false), records(false));
    // The minus flag shows as a negative value in the record's text.
    EXPECT_THAT(gsiEntryTransitionRecord(100, 60, 1, 2, true), HasSubstr("SPIRIN 72....-0000000000060000"));
}

// The example road converted in `work`, ready to save.
struct ExampleResult {
    TemporaryFolder work;
    // work is declared first, so its folder exists before the conversion writes into it.
    test::Converted converted = test::convertReports(test::exampleReports(), work);
};

TEST(SaveResults, NamesEveryFileAfterTheChosenName) {
    ExampleResult example;
    TemporaryFolder target;
    fs::create_directory(target / "site.xml.d");
    // The chosen name's stem, Road, names every file. The folder's own .xml is left alone, and the
    // case of the .XML extension is not copied to the other files.
    const fs::path chosen = target / "site.xml.d" / "Road.XML";
    const WorkFolder folder(example.work.path());
    EXPECT_THAT(saveResults(example.converted.document, example.converted.result, chosen, folder),
                ElementsAre(chosen, target / "site.xml.d" / "Road.gec", target / "site.xml.d" / "aln_1Road.gsi",
                            target / "site.xml.d" / "prf_1Road.gsi"));
    // The document is saved as UTF-8, every line ended by CR LF.
    EXPECT_EQ(fileBytes(chosen), savedDocumentText(example.converted.document));
    // Each single non-ASCII byte comes out as a two-byte UTF-8 sequence, and a lone LF becomes CR
    // LF.
    EXPECT_EQ(savedDocumentText("<a>\xDE\xFD\n</a>"), "<a>\xC5\x9E\xC4\xB1\r\n</a>\r\n");
    // A lone CR becomes CR LF, an existing CR LF is kept, and a last line without an ending gains
    // one.
    EXPECT_EQ(savedDocumentText("a\rb\r\n\r\nc"), "a\r\nb\r\n\r\nc\r\n");
    // The GSI files left for saving are gone from the work folder; the work file stays.
    for (const auto& file : {folder.alignmentGsi(), folder.profileGsi(), folder.templateGsi()})
        EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::exists(folder.workFile()));
    // No temporary file is left beside the result.
    EXPECT_EQ(std::distance(fs::directory_iterator(target / "site.xml.d"), fs::directory_iterator()), 4);
}

TEST(SaveResults, SavesACleanedCopyOfTheWorkFile) {
    // A row holding ORTA is cut to 64 characters and one holding MENE to 40, and with both the
    // 40-character cut applies. Rows holding the markers that end the third and fourth input rows
    // are dropped, even when ORTA is also present.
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

TEST(SaveResults, NeverReplacesTheDocumentWithTheWorkFileCopy) {
    // Only an .xml extension, in any case, is replaced. Any other name gets .gec added, so the
    // copy never takes the document's name.
    EXPECT_EQ(workFileCopyName("/yol/proje.txt"), "/yol/proje.txt.gec");
    EXPECT_EQ(workFileCopyName("/yol.xml/proje.XML"), "/yol.xml/proje.gec");
}

TEST(SaveResults, ReplacesAnEarlierResultAndRemovesItsExtraParts) {
    ExampleResult example;
    TemporaryFolder target;
    // The example gives one alignment part and one profile part, so the higher-numbered parts are
    // leftovers of an earlier save.
    for (const char* name : {"road.xml", "aln_1road.gsi", "aln_2road.gsi", "aln_3road.gsi", "prf_2road.gsi", "other.gsi"})
        test::writeBytes(target / name, "earlier");
    saveResults(example.converted.document, example.converted.result, target / "road.xml", WorkFolder(example.work.path()));
    EXPECT_NE(fileBytes(target / "road.xml"), "earlier");
    EXPECT_NE(fileBytes(target / "aln_1road.gsi"), "earlier");
    for (const char* name : {"aln_2road.gsi", "aln_3road.gsi", "prf_2road.gsi"})
        EXPECT_FALSE(fs::exists(target / name)) << name;
    // Only names built from this document's stem are removed; other.gsi is left alone.
    EXPECT_EQ(fileBytes(target / "other.gsi"), "earlier");
}

TEST(SaveResults, AFileThatCannotBeWrittenChangesNothing) {
    ExampleResult example;
    TemporaryFolder target;
    test::writeBytes(target / "proje.xml", "earlier");
    test::writeBytes(target / "proje.gec", "earlier");
    // A folder at the first part's name makes writing that part fail.
    fs::create_directory(target / "aln_1proje.gsi"); // a folder where the first part should go
    EXPECT_THAT(
        [&] {
            saveResults(example.converted.document, example.converted.result, target / "proje.xml",
                        WorkFolder(example.work.path()));
        },
        ThrowsMessage<Error>(HasSubstr("aln_1proje.gsi")));
    // The document and work-file copy, though writable, keep their earlier bytes, so nothing is
    // replaced until every file is written.
    EXPECT_EQ(fileBytes(target / "proje.xml"), "earlier");
    EXPECT_EQ(fileBytes(target / "proje.gec"), "earlier");
    EXPECT_FALSE(fs::exists(target / "prf_1proje.gsi"));
    // The alignment GSI is still in the work folder, so a failed save does not move it out.
    EXPECT_TRUE(fs::exists(WorkFolder(example.work.path()).alignmentGsi()));
    // Only proje.xml, proje.gec and the blocking folder remain, with no partial or temporary
    // files.
    EXPECT_EQ(std::distance(fs::directory_iterator(target.path()), fs::directory_iterator()), 3);
}

// A full disk at every point of the save: run it in a child with a file-size limit of `limit` bytes.
TEST(SaveResults, FullDiskAtAnyStageLeavesTheEarlierResultWhole) {
    ExampleResult example;
    TemporaryFolder target;
    const fs::path chosen = target / "road.xml";
    // A first full save makes the earlier result that the failing saves must not touch.
    saveResults(example.converted.document, example.converted.result, chosen, WorkFolder(example.work.path()), true);
    std::vector<std::pair<fs::path, std::string>> earlier;
    for (const auto& entry : fs::directory_iterator(target.path()))
        earlier.emplace_back(entry.path(), fileBytes(entry.path()));
    // A different document, so a change would show. The limit is one byte short of each file in turn,
    // so the disk fills up at every file of the save.
    const std::string document = example.converted.document + "<!-- yeni -->\r\n";
    // A limit of 0 fails the very first byte written, and each other limit fails one file's write
    // at its last byte.
    std::vector<rlim_t> limits{0};
    for (const auto& [path, bytes] : earlier)
        limits.push_back(bytes.size() - 1);
    for (const rlim_t limit : limits) {
        SCOPED_TRACE(limit);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing
            // the child.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit fileSize{limit, limit};
            setrlimit(RLIMIT_FSIZE, &fileSize);
            try {
                saveResults(document, example.converted.result, chosen, WorkFolder(example.work.path()), true);
                // _exit leaves the child without running the test framework's exit handling in the
                // copied process.
                _exit(0);
            } catch (const Error&) {
                _exit(1);
            }
        }
        int status = 0;
        waitpid(child, &status, 0);
        // Exit status 1 means saveResults threw Error; 0 would mean the save went through despite
        // the limit.
        EXPECT_EQ(WEXITSTATUS(status), 1);
        for (const auto& [path, bytes] : earlier)
            EXPECT_EQ(fileBytes(path), bytes) << path;
        // The file count must match too, so a failed save leaves no temporary file behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(target.path()), fs::directory_iterator()),
                  static_cast<std::ptrdiff_t>(earlier.size()));
    }
}

TEST(RefuseInputsAsOutputs, NamesTheInputThatWouldBeWrittenOver) {
    TemporaryFolder folder;
    for (const char* name : {"yol.xml", "yol.gec", "aln_1yol.gsi", "h.cks"})
        test::writeBytes(folder / name, "x");
    fs::create_symlink(folder / "h.cks", folder / "link.xml");
    const WorkFolder work(folder / "work");
    fs::create_directory(work.path());
    test::writeBytes(work.reportCopy(), "x");
    struct Case {
        const char* name;
        fs::path input;
        fs::path document;
    };
    // Each input lies among the outputs named from the document: the document, its .gec copy, a
    // GSI part, a link's target, or a file in the work folder.
    const Case kCases[] = {
        {"the document", folder / "yol.xml", folder / "yol.xml"},
        {"the work-file copy", folder / "yol.gec", folder / "yol.xml"},
        {"a GSI part", folder / "aln_1yol.gsi", folder / "yol.xml"},
        {"through a link", folder / "h.cks", folder / "link.xml"},
        {"a work file", work.reportCopy(), folder / "other.xml"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT([&] { refuseInputsAsOutputs({c.input}, c.document, work); },
                    ThrowsMessage<Error>(HasSubstr(c.input.string())));
    }
    // The same input against a document whose outputs do not include it is accepted.
    EXPECT_NO_THROW(refuseInputsAsOutputs({folder / "h.cks"}, folder / "yol.xml", work));
}

} // namespace
} // namespace velkor
