#include "pipeline/Pipeline.h"

#include "Conversions.h"
#include "TestFiles.h"
#include "formats/landxml/SavedDocument.h"
#include "platform/Error.h"
#include "platform/WorkFolder.h"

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
using ::testing::ThrowsMessage;
using test::fileBytes;
using test::TemporaryFolder;

namespace fs = std::filesystem;

// The example road converted in `work`, ready to save.
struct ExampleResult {
    TemporaryFolder work;
    test::Converted converted = test::convertReports(test::exampleReports(), work);

    OutputSet save(const fs::path& document, std::map<std::string, std::string> settings = {}) {
        OutputOptions options;
        options.document = document;
        options.settings = std::move(settings);
        Feedback feedback;
        return write(coreRegistry(), converted.road, options, feedback);
    }
};

TEST(Write, NamesEveryFileAfterTheChosenName) {
    ExampleResult example;
    TemporaryFolder target;
    fs::create_directory(target / "site.xml.d");
    const fs::path chosen = target / "site.xml.d" / "Road.XML";
    EXPECT_THAT(example.save(chosen).written,
                ElementsAre(chosen, target / "site.xml.d" / "Road.gec", target / "site.xml.d" / "aln_1Road.gsi",
                            target / "site.xml.d" / "prf_1Road.gsi"));
    // The document is saved as UTF-8, every line ended by CR LF.
    EXPECT_EQ(fileBytes(chosen), savedDocumentText(example.converted.document));
    EXPECT_EQ(savedDocumentText("<a>\xDE\xFD\n</a>"), "<a>\xC5\x9E\xC4\xB1\r\n</a>\r\n");
    EXPECT_EQ(savedDocumentText("a\rb\r\n\r\nc"), "a\r\nb\r\n\r\nc\r\n");
    // No temporary file is left beside the result.
    EXPECT_EQ(std::distance(fs::directory_iterator(target / "site.xml.d"), fs::directory_iterator()), 4);
}

TEST(Write, ReplacesAnEarlierResultAndRemovesItsExtraParts) {
    ExampleResult example;
    TemporaryFolder target;
    for (const char* name : {"road.xml", "aln_1road.gsi", "aln_2road.gsi", "aln_3road.gsi", "prf_2road.gsi", "other.gsi"})
        test::writeBytes(target / name, "earlier");
    const OutputSet set = example.save(target / "road.xml");
    EXPECT_NE(fileBytes(target / "road.xml"), "earlier");
    EXPECT_NE(fileBytes(target / "aln_1road.gsi"), "earlier");
    for (const char* name : {"aln_2road.gsi", "aln_3road.gsi", "prf_2road.gsi"})
        EXPECT_FALSE(fs::exists(target / name)) << name;
    EXPECT_EQ(set.removed.size(), 3u);
    EXPECT_EQ(fileBytes(target / "other.gsi"), "earlier");
}

TEST(Write, AFileThatCannotBeWrittenChangesNothing) {
    ExampleResult example;
    TemporaryFolder target;
    test::writeBytes(target / "proje.xml", "earlier");
    test::writeBytes(target / "proje.gec", "earlier");
    fs::create_directory(target / "aln_1proje.gsi"); // a folder where the first part should go
    EXPECT_THAT([&] { example.save(target / "proje.xml"); }, ThrowsMessage<Error>(HasSubstr("aln_1proje.gsi")));
    EXPECT_EQ(fileBytes(target / "proje.xml"), "earlier");
    EXPECT_EQ(fileBytes(target / "proje.gec"), "earlier");
    EXPECT_FALSE(fs::exists(target / "prf_1proje.gsi"));
    EXPECT_EQ(std::distance(fs::directory_iterator(target.path()), fs::directory_iterator()), 3);
}

TEST(Write, ACancelledSaveChangesNothing) {
    ExampleResult example;
    TemporaryFolder target;
    test::writeBytes(target / "proje.xml", "earlier");
    OutputOptions options;
    options.document = target / "proje.xml";
    Feedback feedback;
    feedback.cancel();
    EXPECT_THROW(write(coreRegistry(), example.converted.road, options, feedback), CancelledError);
    EXPECT_EQ(fileBytes(target / "proje.xml"), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(target.path()), fs::directory_iterator()), 1);
}

// A full disk at every point of the save: run it in a child with a file-size limit of `limit` bytes.
TEST(Write, FullDiskAtAnyStageLeavesTheEarlierResultWhole) {
    ExampleResult example;
    TemporaryFolder target;
    const fs::path chosen = target / "road.xml";
    example.save(chosen);
    std::vector<std::pair<fs::path, std::string>> earlier;
    for (const auto& entry : fs::directory_iterator(target.path()))
        earlier.emplace_back(entry.path(), fileBytes(entry.path()));
    // A road whose texts are longer, so a change would show. The limit is one byte short of each file in
    // turn, so the disk fills up at every file of the save.
    example.converted.road.alignments.front().elements.front().start.y.text += "0000";
    std::vector<rlim_t> limits{0};
    for (const auto& [path, bytes] : earlier)
        limits.push_back(bytes.size() - 1);
    for (const rlim_t limit : limits) {
        SCOPED_TRACE(limit);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit fileSize{limit, limit};
            setrlimit(RLIMIT_FSIZE, &fileSize);
            try {
                example.save(chosen);
                _exit(0);
            } catch (const Error&) {
                _exit(1);
            }
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        for (const auto& [path, bytes] : earlier)
            EXPECT_EQ(fileBytes(path), bytes) << path;
        EXPECT_EQ(std::distance(fs::directory_iterator(target.path()), fs::directory_iterator()),
                  static_cast<std::ptrdiff_t>(earlier.size()));
    }
}

TEST(Write, RefusesToWriteOverAnInput) {
    TemporaryFolder folder;
    ExampleResult example;
    for (const char* name : {"yol.xml", "yol.gec", "aln_1yol.gsi", "h.cks"})
        test::writeBytes(folder / name, "x");
    fs::create_symlink(folder / "h.cks", folder / "link.xml");
    struct Case {
        const char* name;
        fs::path input;
        fs::path document;
    };
    const Case kCases[] = {
        {"the document", folder / "yol.xml", folder / "yol.xml"},
        {"the work-file copy", folder / "yol.gec", folder / "yol.xml"},
        {"a GSI part", folder / "aln_1yol.gsi", folder / "yol.xml"},
        {"through a link", folder / "h.cks", folder / "link.xml"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        example.converted.road.sources = {c.input};
        EXPECT_THAT([&] { example.save(c.document); }, ThrowsMessage<Error>(HasSubstr(c.input.string())));
        EXPECT_EQ(fileBytes(c.input), "x");
    }
    // A stale part of the document's name that is an input stays.
    test::writeBytes(folder / "aln_2yol.gsi", "x");
    example.converted.road.sources = {folder / "aln_2yol.gsi"};
    fs::remove(folder / "yol.xml");
    example.save(folder / "yol.xml");
    EXPECT_EQ(fileBytes(folder / "aln_2yol.gsi"), "x");
}

TEST(Write, OneOutputWritesOnlyItsOwnFiles) {
    ExampleResult example;
    TemporaryFolder folder;
    OutputOptions options;
    options.document = folder / "yol.xml";
    options.settings["stakeout"] = (folder / "liste.csv").string();
    Feedback feedback;
    const OutputSet set = writeOutput(coreRegistry(), "stakeout", example.converted.road, options, feedback);
    EXPECT_THAT(set.written, ElementsAre(folder / "liste.csv"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1) << "no document";
    EXPECT_THAT(fileBytes(folder / "liste.csv"), ::testing::StartsWith("Nokta,"));

    // It is never written over an input, and without its file nothing is written.
    test::writeBytes(folder / "girdi.csv", "x");
    example.converted.road.sources = {folder / "girdi.csv"};
    options.settings["stakeout"] = (folder / "girdi.csv").string();
    EXPECT_THAT([&] { writeOutput(coreRegistry(), "stakeout", example.converted.road, options, feedback); },
                ThrowsMessage<Error>(HasSubstr("Girdi dosyasının üzerine yazılacaktı")));
    EXPECT_EQ(fileBytes(folder / "girdi.csv"), "x");
    options.settings.erase("stakeout");
    EXPECT_TRUE(writeOutput(coreRegistry(), "stakeout", example.converted.road, options, feedback).written.empty());
    EXPECT_THAT([&] { writeOutput(coreRegistry(), "kml", example.converted.road, options, feedback); },
                ThrowsMessage<UsageError>(HasSubstr("kml")));
}

// Two outputs named as one file would leave only the later; the save is refused whole.
TEST(Write, TwoOutputsOntoOneFileAreRefused) {
    ExampleResult example;
    TemporaryFolder folder;
    EXPECT_THAT([&] {
        example.save(folder / "yol.xml", {{"gsi", "instrument"}, {"stakeout", (folder / "ALN00001.GSI").string()}});
    },
                ThrowsMessage<UsageError>(HasSubstr("İki çıktı aynı dosyaya yazılacaktı")));
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(Write, ReadingRefusesAnInputThatIsAWorkFile) {
    TemporaryFolder folder;
    const WorkFolder work(folder.path());
    fs::copy_file(test::kExamples / "road-horizontal.cks", work.reportCopy());
    Request request = placeFiles(coreRegistry(), {work.reportCopy()});
    request.workFolder = folder.path();
    Feedback feedback;
    EXPECT_THAT([&] { read(coreRegistry(), request, feedback); },
                ThrowsMessage<Error>(HasSubstr("Girdi dosyasının üzerine yazılacaktı")));
}

} // namespace
} // namespace velkor
