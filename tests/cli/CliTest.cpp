#include "common/TextFile.h"
#include "TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkor {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

const fs::path kExamples = VELKOR_EXAMPLES;

using Folder = test::TemporaryFolder;
using test::fileBytes;

std::string quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs velkor-convert with `arguments` and TMPDIR set to `tmpdir`; stderr is not a terminal.
RunResult convert(const std::vector<std::string>& arguments, const Folder& folder, const fs::path& tmpdir = {}) {
    std::string command = "TMPDIR=" + quoted((tmpdir.empty() ? folder.path() : tmpdir).string()) + " " +
                          quoted(VELKOR_CONVERT);
    for (const auto& argument : arguments)
        command += " " + quoted(argument);
    command += " >" + quoted((folder / "stdout").string()) + " 2>" + quoted((folder / "stderr").string());
    const int status = std::system(command.c_str());
    RunResult run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = fileBytes(folder / "stdout");
    run.err = fileBytes(folder / "stderr");
    return run;
}

bool examplesPresent() {
    return fs::exists(kExamples / "road-horizontal.cks") && fs::exists(kExamples / "road-vertical.cks");
}

TEST(VelkorConvert, ConvertsTheExampleRoadAndNamesWhatItWrote) {
    if (!examplesPresent())
        GTEST_SKIP() << "no example road in " << kExamples;
    Folder folder;
    const fs::path tmpdir = folder / "tmpdir";
    fs::create_directory(tmpdir);
    const fs::path out = folder / "road.xml";
    const RunResult run = convert({(kExamples / "road-horizontal.cks").string(), (kExamples / "road-vertical.cks").string(),
                             "-o", out.string()},
                            folder, tmpdir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, out.string() + "\n" + (folder / "road.gec").string() + "\n" +
                           (folder / "aln_1road.gsi").string() + "\n" + (folder / "prf_1road.gsi").string() + "\n");
    EXPECT_THAT(fileBytes(out), StartsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"));
    EXPECT_THAT(fileBytes(out), HasSubstr("\t\t\t<Profile name=\"1\">\r\n"));
    // The private work folder is gone.
    EXPECT_THAT(std::vector<fs::path>(fs::directory_iterator(tmpdir), fs::directory_iterator()), IsEmpty());
}

TEST(VelkorConvert, AcceptsTheReportsInEitherOrderAndLeavesWorkFilesInTheGivenFolder) {
    if (!examplesPresent())
        GTEST_SKIP() << "no example road in " << kExamples;
    Folder folder;
    const fs::path work = folder / "work";
    const RunResult run = convert({"--temp", work.string(), (kExamples / "road-vertical.cks").string(),
                             (kExamples / "road-horizontal.cks").string(), "--output=" + (folder / "r.xml").string()},
                            folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The work files stay for inspection, the GSI files before splitting included.
    for (const char* name : {"tmp.gec", "tmp.cks", "aln.gsi", "prf.gsi"})
        EXPECT_TRUE(fs::exists(work / name)) << name;
    EXPECT_TRUE(fs::exists(folder / "aln_1r.gsi"));
    EXPECT_TRUE(fs::exists(folder / "prf_1r.gsi"));
}

TEST(VelkorConvert, JoinsCrossSectionsGivenOnTheCommandLine) {
    if (!examplesPresent())
        GTEST_SKIP() << "no example road in " << kExamples;
    Folder folder;
    test::writeBytes(folder / "road.kse", "1 0 100.000 EKS\r\n0 -3.5 1.2 SA1\r\n0 3.5 1.25 SA1\r\n");
    const RunResult run = convert({(kExamples / "road-horizontal.cks").string(), "-o", (folder / "road.xml").string(),
                             "--cross-sections", (folder / "road.kse").string()},
                            folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(fileBytes(folder / "road.xml"), HasSubstr("\t\t\t<CrossSects>\r\n\t\t\t\t<CrossSect sta=\"100.000\">"));
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* out;
    const char* err;
};

TEST(VelkorConvert, AnswersHelpVersionAndWrongUse) {
    const UsageCase cases[] = {
        {"help", {"--help"}, 0, "Usage: velkor-convert", ""},
        {"short help", {"-h"}, 0, "Usage: velkor-convert", ""},
        {"version", {"--version"}, 0, "velkor-convert 1.0", ""},
        {"no report", {}, 2, "", "velkor-convert: REPORT is required"},
        {"three reports", {"a.cks", "b.cks", "c.cks"}, 2, "", "velkor-convert: REPORT: At Most 2"},
        {"unknown option", {"--frobnicate", "a.cks"}, 2, "", "velkor-convert: The following argument was not expected: --frobnicate"},
        {"option without its file", {"a.cks", "-o"}, 2, "", "velkor-convert: --output: 1 required FILE missing"},
        {"option with an empty file name", {"a.cks", "-o", ""}, 2, "", "velkor-convert: option --output needs a file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        const RunResult run = convert(c.arguments, folder);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_THAT(run.out, StartsWith(c.out));
        EXPECT_THAT(run.err, StartsWith(c.err));
    }
}

TEST(VelkorConvert, ReportsABadNumberWithTheInputAndFails) {
    if (!examplesPresent())
        GTEST_SKIP() << "no example road in " << kExamples;
    Folder folder;
    std::string report = fileBytes(kExamples / "road-horizontal.cks");
    const auto at = report.find("498355.372");
    ASSERT_NE(at, std::string::npos);
    report.replace(at, 10, "498355.3x2");
    const fs::path bad = folder / "bad.cks";
    test::writeBytes(bad, report);
    const RunResult run = convert({bad.string(), "-o", (folder / "bad.xml").string()}, folder);
    EXPECT_EQ(run.exitCode, 1);
    // FILE:LINE: message
    EXPECT_EQ(run.err, bad.string() + ":7: '498355.3x2' is not a valid floating point value\n");
    EXPECT_FALSE(fs::exists(folder / "bad.xml"));
}

TEST(VelkorConvert, RefusesAFileThatIsNeitherReport) {
    Folder folder;
    test::writeBytes(folder / "notes.cks", "one\r\ntwo\r\nthree\r\n");
    const RunResult run = convert({(folder / "notes.cks").string()}, folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("Sadece Eleman Tablosu ve Düşey tanım kabul edilir."));
}

TEST(VelkorConvert, NeedsTheHorizontalReport) {
    if (!examplesPresent())
        GTEST_SKIP() << "no example road in " << kExamples;
    Folder folder;
    const RunResult run = convert({(kExamples / "road-vertical.cks").string(), "-o", (folder / "v.xml").string()}, folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("Eleman tablosu (yatay güzergah raporu) verilmedi."));
    EXPECT_FALSE(fs::exists(folder / "v.xml"));
}

TEST(VelkorConvert, FailsWhenTheDocumentCannotBeWritten) {
    if (!examplesPresent())
        GTEST_SKIP() << "no example road in " << kExamples;
    Folder folder;
    const RunResult run = convert({(kExamples / "road-horizontal.cks").string(), "-o",
                             (folder / "missing" / "road.xml").string()},
                            folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("road.xml"));
}

} // namespace
} // namespace velkor
