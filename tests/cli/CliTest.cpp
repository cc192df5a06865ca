/*
 * Runs the built velkor-convert program in a separate process through the shell. The inputs are
 * the example reports, LandXML designs and files made here, and the test checks the exit code,
 * what went to standard output and error, and the files left behind. convert builds one shell
 * command with every argument single-quoted, points TMPDIR at a folder of the test so each run's
 * private work folder stays inside it, and reads both streams back from files. Tests that need the
 * example reports skip when these are absent. Others start concurrent runs, send signals, or use
 * pipes, links and devices to check how a save behaves when disturbed.
 */
#include "TestFiles.h"
#include "tools/NczWriter.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkor {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// The example inputs' folder is fixed at build time through VELKOR_EXAMPLES. Tests that need its
// two reports check examplesPresent first and skip without them.
const fs::path kExamples = VELKOR_EXAMPLES;

using Folder = test::TemporaryFolder;
using test::fileBytes;

// The text in single quotes for the shell.
std::string shellQuoted(const std::string& text) {
    // Inside single quotes the shell takes every byte literally except the quote itself. So each
    // quote closes the string, adds an escaped quote and opens a new one: it's becomes 'it'\''s'.
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// The outcome of one run. exitCode stays -1 when the process did not exit normally, as when a
// signal ended it.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs velkor-convert with `arguments`, TMPDIR set to `tmpdir` and the variable assignments `environment`
// ("NAME=value ..."); stderr is not a terminal.
RunResult convert(const std::vector<std::string>& arguments, const Folder& folder, const fs::path& tmpdir = {},
                  const std::string& environment = {}) {
    // The environment assignments come first and TMPDIR after them, so a TMPDIR inside
    // `environment` is overridden. An empty tmpdir means the test folder itself. When environment
    // is empty the command simply starts with a blank.
    std::string command = environment + " TMPDIR=" + shellQuoted((tmpdir.empty() ? folder.path() : tmpdir).string()) +
                          " " + shellQuoted(VELKOR_CONVERT);
    for (const auto& argument : arguments)
        command += " " + shellQuoted(argument);
    // Both streams go to files in the folder rather than to a pipe, so stderr is never a terminal
    // and both can be read after the run ends. A later convert in the same folder overwrites these
    // two files.
    command += " >" + shellQuoted((folder / "stdout").string()) + " 2>" + shellQuoted((folder / "stderr").string());
    const int status = std::system(command.c_str());
    RunResult run;
    // std::system returns the shell's wait status. The shell exits with the program's own code,
    // and a run ended by a signal is reported as -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = fileBytes(folder / "stdout");
    run.err = fileBytes(folder / "stderr");
    return run;
}

// Both example reports must be there. Several tests need the vertical one as well as the element
// table.
bool examplesPresent() {
    return fs::exists(kExamples / "road-horizontal.cks") && fs::exists(kExamples / "road-vertical.cks");
}

TEST(VelkorConvert, ConvertsTheExampleRoadAndNamesWhatItWrote) {
    if (!examplesPresent())
        VELKOR_SKIP_WITHOUT_DATA("no example road in " + kExamples.string());
    Folder folder;
    const fs::path tmpdir = folder / "tmpdir";
    fs::create_directory(tmpdir);
    const fs::path out = folder / "road.xml";
    // The reports come in horizontal, vertical order with -o. The tmpdir is made empty beforehand,
    // so anything still in it after the run is a leftover of the run.
    const RunResult run = convert({(kExamples / "road-horizontal.cks").string(), (kExamples / "road-vertical.cks").string(),
                             "-o", out.string()},
                            folder, tmpdir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // stdout names every written file, one per line: the document, its work-file copy, then the
    // alignment and profile parts. The parts are named from the document's stem, so road.xml gives
    // road.gec, aln_1road.gsi and prf_1road.gsi.
    EXPECT_EQ(run.out, out.string() + "\n" + (folder / "road.gec").string() + "\n" +
                           (folder / "aln_1road.gsi").string() + "\n" + (folder / "prf_1road.gsi").string() + "\n");
    EXPECT_THAT(fileBytes(out), StartsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"));
    EXPECT_THAT(fileBytes(out), HasSubstr("\t\t\t<Profile name=\"1\">\r\n"));
    // The private work folder is gone.
    EXPECT_THAT(std::vector<fs::path>(fs::directory_iterator(tmpdir), fs::directory_iterator()), IsEmpty());
}

TEST(VelkorConvert, AcceptsTheReportsInEitherOrderAndLeavesWorkFilesInTheGivenFolder) {
    if (!examplesPresent())
        VELKOR_SKIP_WITHOUT_DATA("no example road in " + kExamples.string());
    Folder folder;
    const fs::path work = folder / "work";
    // --temp names the work folder, which then keeps its work files. The vertical report comes
    // first to show that order does not matter, and the output is given in the --output=VALUE
    // form.
    const RunResult run = convert({"--temp", work.string(), (kExamples / "road-vertical.cks").string(),
                             (kExamples / "road-horizontal.cks").string(), "--output=" + (folder / "r.xml").string()},
                            folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The work files stay for inspection, the GSI files before splitting included.
    for (const char* name : {"tmp.gec", "tmp.cks", "aln.gsi", "prf.gsi"})
        EXPECT_TRUE(fs::exists(work / name)) << name;
    // The instrument parts are named from the stem r and go beside the document, not into the work
    // folder.
    EXPECT_TRUE(fs::exists(folder / "aln_1r.gsi"));
    EXPECT_TRUE(fs::exists(folder / "prf_1r.gsi"));
}

TEST(VelkorConvert, JoinsCrossSectionsGivenOnTheCommandLine) {
    if (!examplesPresent())
        VELKOR_SKIP_WITHOUT_DATA("no example road in " + kExamples.string());
    Folder folder;
    // A small cross-section file. Its station 100.000 must appear as a CrossSect inside a
    // CrossSects element of the document.
    test::writeBytes(folder / "road.kse", "1 0 100.000 EKS\r\n0 -3.5 1.2 SA1\r\n0 3.5 1.25 SA1\r\n");
    const RunResult run = convert({(kExamples / "road-horizontal.cks").string(), "-o", (folder / "road.xml").string(),
                             "--cross-sections", (folder / "road.kse").string()},
                            folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(fileBytes(folder / "road.xml"), HasSubstr("\t\t\t<CrossSects>\r\n\t\t\t\t<CrossSect sta=\"100.000\">"));
}

TEST(VelkorConvert, WritesTheStandardFormsWhenAskedAndSaysWhenTheyCannotHoldTheRoad) {
    if (!examplesPresent())
        VELKOR_SKIP_WITHOUT_DATA("no example road in " + kExamples.string());
    Folder folder;
    test::writeBytes(folder / "road.kse", "1 0 100.000 EKS\r\n0 3.5 1.25 SA2\r\n0 -3.5 1.2 SA1\r\n");
    const fs::path out = folder / "road.xml";
    // --layout standard changes the document's namespace, and --gsi instrument writes numbered
    // instrument files. A limit of five records per file splits the alignment into three files and
    // the profile into two, and the cross sections go into one file.
    const RunResult run = convert({(kExamples / "road-horizontal.cks").string(), (kExamples / "road-vertical.cks").string(),
                                   "-o", out.string(), "--cross-sections", (folder / "road.kse").string(), "--layout",
                                   "standard", "--gsi", "instrument", "--gsi-max-records", "5"},
                                  folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, out.string() + "\n" + (folder / "road.gec").string() + "\n" +
                           (folder / "ALN00001.GSI").string() + "\n" + (folder / "ALN00002.GSI").string() + "\n" +
                           (folder / "ALN00003.GSI").string() + "\n" + (folder / "PRF00001.GSI").string() + "\n" +
                           (folder / "PRF00002.GSI").string() + "\n" + (folder / "CRS00001.GSI").string() + "\n");
    EXPECT_THAT(fileBytes(out), HasSubstr("xmlns=\"http://www.landxml.org/schema/LandXML-1.2\""));
    // Each split file holds the record the test looks for, so every part is written out as a file
    // of its own.
    for (const char* name : {"ALN00001.GSI", "ALN00002.GSI", "ALN00003.GSI", "PRF00001.GSI", "PRF00002.GSI"})
        EXPECT_THAT(fileBytes(folder / name), HasSubstr("71....+0000000000000EOP")) << name;
    // The point taken from the cross-section file's "-3.5 1.2" line shows up as -3500 and +1200.
    // Offsets and heights are therefore written as whole thousandths in fixed-width words.
    EXPECT_THAT(fileBytes(folder / "CRS00001.GSI"),
                HasSubstr("*11....+0000000000000001 35..10-0000000000003500 36..10+0000000000001200 \r\n"));

    // A limit without room for an element: nothing is written.
    Folder other;
    // With at most two records per file an element cannot fit, so the run is refused with exit
    // code 2 and no document is written.
    const RunResult refused = convert({(kExamples / "road-horizontal.cks").string(), "-o", (other / "r.xml").string(),
                                       "--gsi", "instrument", "--gsi-max-records", "2"},
                                      other);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_FALSE(fs::exists(other / "r.xml"));
}

// Two alignments of a LandXML file from another design system.
const char* const kTwoAlignments =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.1\" version=\"1.1\">\n"
    "<Units><Metric linearUnit=\"meter\"/></Units>\n<Alignments>\n"
    "<Alignment name=\"Kuzey yolu\" staStart=\"0\" length=\"100\"><CoordGeom>"
    "<Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom></Alignment>\n"
    "<Alignment name=\"G\xfcney\" staStart=\"500\" length=\"50\"><CoordGeom>"
    "<Line><Start>0 0</Start><End>0 50</End></Line></CoordGeom>"
    "<Profile><ProfAlign name=\"p\"><PVI>500 10</PVI><PVI>550 11</PVI></ProfAlign></Profile></Alignment>\n"
    "</Alignments></LandXML>\n";

TEST(VelkorConvert, TurnsALandXmlDesignIntoInstrumentFiles) {
    Folder folder;
    test::writeBytes(folder / "design.xml", kTwoAlignments);
    // With no -o a design yields only instrument files: one for each alignment, plus a profile
    // file for the second alignment, the only one with a profile. The profile file is numbered
    // like its alignment, which is why it is PRF00002 and there is no PRF00001.
    const RunResult all = convert({(folder / "design.xml").string()}, folder);
    EXPECT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(all.out, (folder / "ALN00001.GSI").string() + "\n" + (folder / "ALN00002.GSI").string() + "\n" +
                           (folder / "PRF00002.GSI").string() + "\n");
    EXPECT_THAT(fileBytes(folder / "ALN00002.GSI"),
                HasSubstr("*11....+0000000000550000 71....+0000000000000EOP 72....+0000000000000NON 73....+0000000000000000 "
                          "81..10+0000000000050000 82..10+0000000000000000 \r\n"));

    Folder one;
    test::writeBytes(one / "design.xml", kTwoAlignments);
    // --alignment picks one alignment by name. With only that one converted its files are numbered
    // from 00001, and the -o document is listed first.
    const RunResult chosen = convert({(one / "design.xml").string(), "--alignment", "Güney", "--layout", "standard",
                                      "-o", (one / "g.xml").string()},
                                     one);
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err;
    EXPECT_EQ(chosen.out, (one / "g.xml").string() + "\n" + (one / "ALN00001.GSI").string() + "\n" +
                              (one / "PRF00001.GSI").string() + "\n");
    EXPECT_THAT(fileBytes(one / "g.xml"), HasSubstr("<Alignment name=\"Güney\""));

    // A name the file does not have fails with exit code 1. The message echoes the name asked for
    // and lists the names the file does have.
    const RunResult missing = convert({(one / "design.xml").string(), "--alignment", "Bat\xc4\xb1"}, one);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.err, HasSubstr("Dosyada 'Batı' adlı eksen yok; olanlar: Kuzey yolu, Güney"));
    const RunResult exact = convert({(one / "design.xml").string(), "--gsi", "exact"}, one);
    // --gsi exact does not apply to a design, so it is a usage error with code 2.
    EXPECT_EQ(exact.exitCode, 2);
}

// Where an alignment has several design profiles, --profile picks the one its instrument file follows.
TEST(VelkorConvert, UsesTheDesignProfileNamedForAnAlignment) {
    Folder folder;
    std::string design = kTwoAlignments;
    const std::string second = "<ProfAlign name=\"ikinci\"><PVI>500 20</PVI><PVI>550 21</PVI></ProfAlign>";
    // A second ProfAlign is put before the closing Profile tag of the second alignment, the only
    // alignment with a profile.
    design.insert(design.find("</Profile>"), second);
    test::writeBytes(folder / "design.xml", design);
    const RunResult first = convert({(folder / "design.xml").string(), "-o", (folder / "a.xml").string()}, folder);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    // Without a choice the first profile in the file is used, and stderr names both profiles and
    // the one taken. The height word 83 holds 10000, which matches the first profile's start
    // height of 10 in thousandths.
    EXPECT_THAT(first.err, HasSubstr("Eksen Güney: 2 tasarım boy kesiti var (p, ikinci); p alındı."));
    EXPECT_THAT(fileBytes(folder / "PRF00002.GSI"), HasSubstr("83..10+0000000000010000"));

    // --profile takes ALIGNMENT=PROFILE. Choosing the second profile, which starts at 20, turns
    // the same word into 20000.
    const RunResult chosen = convert({(folder / "design.xml").string(), "--profile", "Güney=ikinci", "-o",
                                      (folder / "a.xml").string()},
                                     folder);
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err;
    EXPECT_THAT(chosen.err, HasSubstr("ikinci alındı."));
    EXPECT_THAT(fileBytes(folder / "PRF00002.GSI"), HasSubstr("83..10+0000000000020000"));

    // A choice for an alignment that --alignment leaves out changes nothing.
    const RunResult other = convert({(folder / "design.xml").string(), "--alignment", "Kuzey yolu", "--profile",
                                     "Güney=ikinci", "-o", (folder / "a.xml").string()},
                                    folder);
    // A choice for an alignment that --alignment leaves out is accepted without error.
    EXPECT_EQ(other.exitCode, 0) << other.err;

    const struct {
        const char* profile;
        const char* message;
    } kRefused[] = {
        {"Güney=yok", "Eksen Güney: 'yok' adlı tasarım boy kesiti yok; olanlar: p, ikinci."},
        {"Batı=p", "Dosyada 'Batı' adlı eksen yok; olanlar: Kuzey yolu, Güney"},
    };
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.profile);
        const RunResult run = convert({(folder / "design.xml").string(), "--profile", c.profile}, folder);
        // An unknown profile name and an unknown alignment name both fail with exit code 1.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
}

// An alignment the road model cannot hold stops the conversion of the file, naming it; the
// alignments beside it can still be chosen by name, and convert.
TEST(VelkorConvert, AnAlignmentThatCannotBeReadDoesNotStopTheOthersChosenByName) {
    std::string design = kTwoAlignments;
    // The first alignment's Line is swapped for an element kind the road model cannot hold. 47 is
    // the byte length of the Line element being replaced.
    design.replace(design.find("<Line><Start>0 0</Start><End>100 0</End></Line>"), 47,
                   "<IrregularLine><Start>0 0</Start><End>100 0</End></IrregularLine>");
    Folder folder;
    test::writeBytes(folder / "design.xml", design);
    // Converting every alignment fails as a whole with code 1, names the element and its station,
    // and writes no instrument file.
    const RunResult all = convert({(folder / "design.xml").string()}, folder);
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_THAT(all.err, HasSubstr("IrregularLine öğesi desteklenmiyor (istasyon 0+000.000)"));
    EXPECT_FALSE(fs::exists(folder / "ALN00001.GSI"));
    // Picking the readable alignment by name succeeds, and its files are numbered from 00001.
    const RunResult chosen = convert({(folder / "design.xml").string(), "--alignment", "Güney"}, folder);
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err;
    EXPECT_EQ(chosen.out, (folder / "ALN00001.GSI").string() + "\n" + (folder / "PRF00001.GSI").string() + "\n");
}

TEST(VelkorConvert, TheExampleRoadThroughLandXmlGivesTheSameInstrumentFiles) {
    if (!examplesPresent())
        VELKOR_SKIP_WITHOUT_DATA("no example road in " + kExamples.string());
    Folder direct, back;
    // The reports are first turned into a standard document with instrument files, and that
    // document is then converted again as a design.
    const RunResult first = convert({(kExamples / "road-horizontal.cks").string(), (kExamples / "road-vertical.cks").string(),
                                     "-o", (direct / "road.xml").string(), "--layout", "standard", "--gsi", "instrument"},
                                    direct);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const RunResult second = convert({(direct / "road.xml").string(), "-o", (back / "road.xml").string()}, back);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    for (const char* name : {"ALN00001.GSI", "PRF00001.GSI"}) {
        // The non-empty check comes first, so two empty results cannot pass as equal.
        EXPECT_FALSE(fileBytes(back / name).empty()) << name;
        EXPECT_EQ(fileBytes(back / name), fileBytes(direct / name)) << name;
    }
}
// The example road with its end station moved 10 cm on: the last line is 10 cm shorter than its stations
// say (399.9996 m between its points), and its computed end runs 10 cm past the road's end point.
TEST(VelkorConvert, CheckPrintsEachFindingAfterTheWrittenFilesAndStillSucceeds) {
    if (!examplesPresent())
        VELKOR_SKIP_WITHOUT_DATA("no example road in " + kExamples.string());
    Folder folder;
    std::string report = fileBytes(kExamples / "road-horizontal.cks");
    // The report's end-station text, with the bytes around it as the report has them, is found and
    // moved on by 0.100.
    const std::string end = "\xb3PS\xb3   1+060.000";
    ASSERT_NE(report.find(end), std::string::npos);
    report.replace(report.find(end), end.size(), "\xb3PS\xb3   1+060.100");
    test::writeBytes(folder / "road.cks", report);
    const fs::path out = folder / "road.xml";
    // Only the horizontal report is given, so no profile part is listed. --check prints each
    // finding on stdout after the written files, with its station, element, kind, value and
    // tolerance, and the run still exits 0 with nothing on stderr.
    const RunResult run = convert({(folder / "road.cks").string(), "--check", "-o", out.string()}, folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, out.string() + "\n" + (folder / "road.gec").string() + "\n" +
                           (folder / "aln_1road.gsi").string() + "\n" +
                           "kontrol: 0+660.000 Doğru 7: uzunluk ile istasyon farkı, -0.100 m, tolerans 0.002 m\n"
                           "kontrol: 1+060.100 Doğru 7: hesaplanan bitiş ile sonraki başlangıç, 0.100 m, "
                           "tolerans 0.002 m (hata)\n");

    // The clean example: nothing after the files.
    const RunResult clean = convert({(kExamples / "road-horizontal.cks").string(), (kExamples / "road-vertical.cks").string(),
                                     "--check", "-o", out.string()},
                                    folder);
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    // The unchanged example gives no finding lines at all.
    EXPECT_THAT(clean.out, Not(HasSubstr("kontrol:")));
}

#ifdef VELKOR_PLOT
TEST(VelkorConvert, PlotDrawsThePlanAndProfileAsSvgOrPng) {
    if (!examplesPresent())
        VELKOR_SKIP_WITHOUT_DATA("no example road in " + kExamples.string());
    Folder folder;
    const fs::path out = folder / "road.xml";
    const std::vector<std::string> reports = {(kExamples / "road-horizontal.cks").string(),
                                              (kExamples / "road-vertical.cks").string(), "-o", out.string()};
    // with puts the reports and -o before the options given, so each run differs only in those
    // options.
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), reports.begin(), reports.end());
        return more;
    };
    const RunResult svg = convert(with({"--plot", (folder / "road.svg").string()}), folder);
    EXPECT_EQ(svg.exitCode, 0) << svg.err;
    // The picture is listed last on stdout, after the profile part.
    EXPECT_THAT(svg.out, EndsWith("prf_1road.gsi\n" + (folder / "road.svg").string() + "\n"));
    const std::string picture = fileBytes(folder / "road.svg");
    EXPECT_THAT(picture, HasSubstr("<svg"));
    // Lines, curves and spirals each in their colour.
    for (const char* colour : {"#1f5fbf", "#d03030", "#20a040"})
        EXPECT_THAT(picture, HasSubstr(std::string("stroke=\"") + colour + "\"")) << colour;

    const RunResult png = convert(with({"--plot", (folder / "road.png").string()}), folder);
    EXPECT_EQ(png.exitCode, 0) << png.err;
    // A PNG output begins with the format's eight-byte signature.
    EXPECT_THAT(fileBytes(folder / "road.png"), StartsWith("\x89PNG\r\n\x1a\n"));

    // A picture that cannot be written stops the run before the result is put in place.
    fs::remove(out);
    // The document was removed beforehand, so its absence after this failed run (code 1) shows the
    // run stopped before putting its result in place.
    const RunResult bad = convert(with({"--plot", (folder / "missing" / "road.svg").string()}), folder);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_THAT(bad.err, HasSubstr("Çıktı klasörü yok: " + (folder / "missing").string() + " (road.svg için)"));
    EXPECT_FALSE(fs::exists(out));

    // Nor over another output of the run: the document or its work-file copy.
    for (const char* name : {"road.xml", "road.gec"}) {
        // A picture named like the document or like its work-file copy is a usage error with code
        // 2, and no document is written.
        const RunResult same = convert(with({"--plot", (folder / name).string()}), folder);
        EXPECT_EQ(same.exitCode, 2) << name;
        EXPECT_THAT(same.err, HasSubstr("İki çıktı aynı dosyaya yazılacaktı")) << name;
        EXPECT_FALSE(fs::exists(out)) << name;
    }

    // Nor is a picture drawn over an input.
    test::writeBytes(folder / "v.cks", fileBytes(kExamples / "road-vertical.cks"));
    // The vertical report is copied into the folder and the picture is named after that copy. The
    // run must fail with code 1 and leave the copy's bytes as they were.
    const RunResult over = convert({(kExamples / "road-horizontal.cks").string(), (folder / "v.cks").string(), "-o",
                                    out.string(), "--plot", (folder / "v.cks").string()},
                                   folder);
    EXPECT_EQ(over.exitCode, 1);
    EXPECT_THAT(over.err, HasSubstr("Girdi dosyasının üzerine yazılacaktı"));
    EXPECT_EQ(fileBytes(folder / "v.cks"), fileBytes(kExamples / "road-vertical.cks"));
}
#endif

// The stakeout list comes with the rest of the result, at the interval asked; its rows of the example
// road worked out by hand from the report: on the first straight (160.000 m between its rounded points
// for 160 m of stations) and on the grade of 2.5 % from 812.500 m.
TEST(VelkorConvert, WritesAStakeoutListWithTheResult) {
    if (!examplesPresent())
        VELKOR_SKIP_WITHOUT_DATA("no example road in " + kExamples.string());
    Folder folder;
    const fs::path out = folder / "road.xml";
    // The road with its cross sections, so the list also has rows for cross-section points, such
    // as the SA2 row at offset 3.500.
    const std::vector<std::string> road = {(kExamples / "road-horizontal.cks").string(),
                                           (kExamples / "road-vertical.cks").string(), "--cross-sections",
                                           (kExamples / "cross-sections.kse").string(), "-o", out.string()};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), road.begin(), road.end());
        return more;
    };
    // Without --stakeout-interval the rows come every 20 m, as the E0+020 row shows. A .csv name
    // gives comma-separated rows under a header, with CRLF line ends.
    const RunResult every20 = convert(with({"--stakeout", (folder / "liste.csv").string()}), folder);
    EXPECT_EQ(every20.exitCode, 0) << every20.err;
    EXPECT_THAT(every20.out, EndsWith("prf_1road.gsi\n" + (folder / "liste.csv").string() + "\n"));
    const std::string list = fileBytes(folder / "liste.csv");
    // The first row is the road's start at station 0 on the axis, at offset 0.
    EXPECT_THAT(list, StartsWith("Nokta,İstasyon,Ofset,Y,X,Z\r\nTF0+000.000,0.000,0.000,498213.450,4421876.320,812.500\r\n"));
    for (const char* row : {"E0+020,20.000,0.000,498231.190,4421885.555,813.000\r\n",
                            "SA20+020.000,20.000,3.500,498232.806,4421882.450,100.050\r\n",
                            "TS0+160.000,160.000,0.000,498355.372,4421950.200,816.500\r\n",
                            "PS1+060.000,1060.000,0.000,499210.469,4422175.263,821.320\r\n"})
        EXPECT_THAT(list, HasSubstr(row));

    // With interval 50 and a .txt name the columns are separated by blanks, and the 20 m row no
    // longer appears.
    const RunResult every50 =
        convert(with({"--stakeout", (folder / "liste.txt").string(), "--stakeout-interval", "50"}), folder);
    EXPECT_EQ(every50.exitCode, 0) << every50.err;
    const std::string text = fileBytes(folder / "liste.txt");
    EXPECT_THAT(text, HasSubstr("\r\nE0+050 50.000 0.000 498257.801 4421899.407 813.750\r\n"
                                "E0+100 100.000 0.000 498302.151 4421922.495 815.000\r\n"));
    EXPECT_THAT(text, Not(HasSubstr("E0+020 ")));

    // A name of another form, a wrong interval and a list named as an instrument file stop the run
    // before anything is written.
    fs::remove(out);
    // Each refused option set must exit 2 with its message. Because the document was removed
    // first, its absence shows the check comes before anything is written.
    const struct {
        std::vector<std::string> options;
        const char* message;
    } kRefused[] = {
        {{"--stakeout", (folder / "liste.xls").string()}, "Aplikasyon listesinin adı .csv, .txt ya da .gsi ile bitmeli"},
        {{"--stakeout", (folder / "l.csv").string(), "--stakeout-interval", "0"}, "0.01 ile 100000 m arasında"},
        {{"--stakeout", (folder / "ALN00001.GSI").string(), "--gsi", "instrument"}, "İki çıktı aynı dosyaya yazılacaktı"},
    };
    for (const auto& refused : kRefused) {
        const RunResult run = convert(with(refused.options), folder);
        EXPECT_EQ(run.exitCode, 2) << refused.message;
        EXPECT_THAT(run.err, HasSubstr(refused.message));
        EXPECT_FALSE(fs::exists(out));
    }
}

// Every alignment of a design, each point named with its alignment; the one picked, without.
TEST(VelkorConvert, WritesTheStakeoutListOfEveryAlignmentOfADesign) {
    Folder folder;
    test::writeBytes(folder / "design.xml", kTwoAlignments);
    // Each point name starts with its alignment's name, and the blank in Kuzey yolu becomes "_".
    // The first alignment has no profile, so its Z column is empty. The second one's grade of 1 m
    // over 50 m raises Z by 0.4 every 20 m, giving 10.400 at E0+520.
    const RunResult all = convert({(folder / "design.xml").string(), "--stakeout", (folder / "l.csv").string()}, folder);
    EXPECT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(fileBytes(folder / "l.csv"), "Nokta,İstasyon,Ofset,Y,X,Z\r\n"
                                           "Kuzey_yolu/PB0+000.000,0.000,0.000,0.000,0.000,\r\n"
                                           "Kuzey_yolu/E0+020,20.000,0.000,0.000,20.000,\r\n"
                                           "Kuzey_yolu/E0+040,40.000,0.000,0.000,40.000,\r\n"
                                           "Kuzey_yolu/E0+060,60.000,0.000,0.000,60.000,\r\n"
                                           "Kuzey_yolu/E0+080,80.000,0.000,0.000,80.000,\r\n"
                                           "Kuzey_yolu/PS0+100.000,100.000,0.000,0.000,100.000,\r\n"
                                           "Güney/PB0+500.000,500.000,0.000,0.000,0.000,10.000\r\n"
                                           "Güney/E0+520,520.000,0.000,20.000,0.000,10.400\r\n"
                                           "Güney/E0+540,540.000,0.000,40.000,0.000,10.800\r\n"
                                           "Güney/PS0+550.000,550.000,0.000,50.000,0.000,11.000\r\n");
    // With one alignment picked the names carry no prefix. A .gsi name writes the rows as
    // instrument records: at a 25 m interval there is a row at 525, whose height 10.500 appears as
    // 10500.
    const RunResult one = convert({(folder / "design.xml").string(), "--alignment", "Güney", "--stakeout",
                                   (folder / "g.gsi").string(), "--stakeout-interval", "25"},
                                  folder);
    EXPECT_EQ(one.exitCode, 0) << one.err;
    EXPECT_EQ(fileBytes(folder / "g.gsi"),
              "*11....+00000PB0+500.000 81..10+0000000000000000 82..10+0000000000000000 83..10+0000000000010000 \r\n"
              "*11....+0000000000E0+525 81..10+0000000000025000 82..10+0000000000000000 83..10+0000000000010500 \r\n"
              "*11....+00000PS0+550.000 81..10+0000000000050000 82..10+0000000000000000 83..10+0000000000011000 \r\n");
}

#ifdef VELKOR_PLOT
// The text of a PDF file by pdftotext, pages separated by form feeds; empty without pdftotext.
std::string pdfText(const fs::path& pdf, const Folder& folder) {
    const fs::path text = folder / "pdf.txt";
    const std::string command = "pdftotext -enc UTF-8 " + shellQuoted(pdf.string()) + " " + shellQuoted(text.string());
    // A failed pdftotext run, including one that is not installed, gives an empty string, so the
    // later checks fail instead of reading stale text.
    return std::system(command.c_str()) == 0 ? fileBytes(text) : std::string();
}

// Both tools must be found on the PATH, or the report test is skipped.
bool havePdfTools() { return std::system("command -v pdftotext >/dev/null && command -v pdffonts >/dev/null") == 0; }

// The printed report of the example road: every page with the document's name, the date and its
// number; the pictures' headings, both tables, the stakeout list at the interval asked and the check,
// Turkish letters intact, in the embedded DejaVu fonts.
TEST(VelkorConvert, ReportPrintsTheRoadOnA4Pages) {
    if (!examplesPresent())
        VELKOR_SKIP_WITHOUT_DATA("no example road in " + kExamples.string());
    if (!havePdfTools())
        VELKOR_SKIP_WITHOUT_DATA("pdftotext and pdffonts (poppler-utils) are not installed");
    Folder folder;
    const fs::path pdf = folder / "rapor.pdf";
    // SOURCE_DATE_EPOCH fixes the date the report prints, so every page can be checked for one
    // known date.
    const RunResult run = convert({(kExamples / "road-horizontal.cks").string(), (kExamples / "road-vertical.cks").string(),
                                   "--cross-sections", (kExamples / "cross-sections.kse").string(), "-o",
                                   (folder / "yol.xml").string(), "--report", pdf.string(), "--stakeout-interval", "50"},
                                  folder, {}, "SOURCE_DATE_EPOCH=1700000000");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, EndsWith(pdf.string() + "\n"));
    EXPECT_THAT(fileBytes(pdf), StartsWith("%PDF-"));
    const std::string text = pdfText(pdf, folder);
    std::vector<std::string> pages;
    // pdftotext ends each page with a form feed. Cutting at each feed gives one string per page,
    // and anything after the last feed is dropped.
    for (std::size_t from = 0, feed; (feed = text.find('\f', from)) != std::string::npos; from = feed + 1)
        pages.push_back(text.substr(from, feed - from));
    ASSERT_GE(pages.size(), 2u) << text;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        EXPECT_THAT(pages[i], HasSubstr("yol.xml"));
        EXPECT_THAT(pages[i], HasSubstr("2023-11-14"));
        // The footer gives the page number out of the page count, so every page must show the
        // total.
        EXPECT_THAT(pages[i], HasSubstr("Sayfa " + std::to_string(i + 1) + " / " + std::to_string(pages.size())));
    }
    for (const char* words : {"Güzergah raporu", "Plan", "Boy kesit", "Yatay elemanlar", "Klotoid", "Doğru",
                              "0+160.000", "498355.372", "R=350.000 sağ", "A=144.914 sağ", "Düşey kırık noktaları",
                              "Çıkış eğimi (%)", "-1.800", "Aplikasyon listesi (aralık 50 m)", "E0+050", "İstasyon",
                              "SA20+020.000", "Geometri denetimi", "Bulgu yok"})
        EXPECT_THAT(text, HasSubstr(words)) << words;
    const std::string fonts = (folder / "fonts.txt").string();
    ASSERT_EQ(std::system(("pdffonts " + shellQuoted(pdf.string()) + " >" + shellQuoted(fonts)).c_str()), 0);
    // In the pdffonts list the font must be a CID TrueType font with Identity-H encoding, and the
    // following "yes" is the embedded column.
    EXPECT_THAT(fileBytes(fonts), ::testing::ContainsRegex("DejaVuSans +CID TrueType +Identity-H +yes"));

    // A design: a part for each alignment.
    test::writeBytes(folder / "design.xml", kTwoAlignments);
    const RunResult design =
        convert({(folder / "design.xml").string(), "--report", (folder / "tasarim.pdf").string()}, folder);
    EXPECT_EQ(design.exitCode, 0) << design.err;
    const std::string designText = pdfText(folder / "tasarim.pdf", folder);
    EXPECT_THAT(designText, HasSubstr("Eksen: Kuzey yolu"));
    EXPECT_THAT(designText, HasSubstr("Eksen: Güney"));

    // A report name not ending in .pdf is a usage error with code 2.
    const RunResult wrong = convert({(folder / "design.xml").string(), "--report", (folder / "r.txt").string()}, folder);
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_THAT(wrong.err, HasSubstr("Raporun adı .pdf ile bitmeli"));
}
#endif

// Numbers are read and written the same in every locale: the whole example road converted under a
// Turkish and a German locale (decimal comma, dotless i) gives the bytes it gives under C.
TEST(VelkorConvert, WritesTheSameBytesInEveryLocale) {
    if (!examplesPresent())
        VELKOR_SKIP_WITHOUT_DATA("no example road in " + kExamples.string());
    // outputs runs one full conversion, with terrain and slope plan, under the given LC_ALL. It
    // returns every file the run left, by name, apart from the two captured streams.
    const auto outputs = [](const std::string& locale) {
        Folder folder;
        const RunResult run = convert({(kExamples / "road-horizontal.cks").string(), (kExamples / "road-vertical.cks").string(),
                                       "--cross-sections", (kExamples / "cross-sections.kse").string(), "--terrain",
                                       (kExamples / "terrain.ncz").string(), "--slope-plan",
                                       (kExamples / "slope-plan.ncz").string(), "-o", (folder / "road.xml").string()},
                                      folder, {}, "LC_ALL=" + locale);
        EXPECT_EQ(run.exitCode, 0) << locale << ": " << run.err;
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.path().filename() != "stdout" && entry.path().filename() != "stderr")
                files[entry.path().filename().string()] = fileBytes(entry.path());
        return files;
    };
    const auto inC = outputs("C");
    // The document, the work-file copy, the alignment and the profile GSI, and the list of them.
    ASSERT_EQ(inC.size(), 5U);
    for (const char* locale : {"tr_TR.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        // Whether the locale is installed is tried in this process with setlocale. The previous
        // locale is put back at once, so the trial changes nothing for later tests.
        const char* saved = std::setlocale(LC_ALL, nullptr);
        const std::string restore = saved ? saved : "C";
        const bool installed = std::setlocale(LC_ALL, locale) != nullptr;
        std::setlocale(LC_ALL, restore.c_str());
        if (!installed)
            VELKOR_SKIP_WITHOUT_DATA(std::string("locale ") + locale + " is not installed");
        // The maps compare names and bytes, so a decimal comma or a changed letter anywhere shows
        // as a difference.
        EXPECT_EQ(outputs(locale), inC);
    }
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* out;
    const char* err;
};

TEST(VelkorConvert, AnswersHelpVersionAndWrongUse) {
    // Help and version exit 0 and write to stdout. Wrong use exits 2 and writes only to stderr, in
    // some cases with the hint to --help.
    const UsageCase cases[] = {
        {"help", {"--help"}, 0, "Usage: velkor-convert", ""},
        {"short help", {"-h"}, 0, "Usage: velkor-convert", ""},
        {"version", {"--version"}, 0, "velkor-convert 1.0", ""},
        {"no report", {}, 2, "", "velkor-convert: Rapor verilmedi: en az eleman tablosu (yatay güzergah raporu) gerekir.\n"
                                  "Seçenekler için: velkor-convert --help\n"},
        {"three reports", {"a.cks", "b.cks", "c.cks"}, 2, "",
         "velkor-convert: En çok iki rapor verilir: eleman tablosu ve düşey tanım.\n"},
        {"unknown option", {"--frobnicate", "a.cks"}, 2, "",
         "velkor-convert: Beklenmeyen seçenek ya da fazla argüman: --frobnicate\n"},
        {"option without its file", {"a.cks", "-o"}, 2, "", "velkor-convert: --output seçeneğinin değeri verilmedi.\n"},
        {"option with an empty file name", {"a.cks", "-o", ""}, 2, "",
         "velkor-convert: --output seçeneği bir dosya adı ister.\n"},
        {"unknown layout", {"a.cks", "--layout", "1.1"}, 2, "",
         "velkor-convert: --layout için geçersiz değer: 1.1 (olabilecekler: {exact,standard})\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        const RunResult run = convert(c.arguments, folder);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Both streams are compared by prefix, so the help text may go on after its first line.
        EXPECT_THAT(run.out, StartsWith(c.out));
        EXPECT_THAT(run.err, StartsWith(c.err));
    }
}

TEST(VelkorConvert, ReportsABadNumberWithTheInputAndFails) {
    if (!examplesPresent())
        VELKOR_SKIP_WITHOUT_DATA("no example road in " + kExamples.string());
    struct Case {
        const char* name;
        const char* report;
        const char* written;
        const char* changed;
        const char* message; // after "FILE:"
    };
    const Case kCases[] = {
        {"a letter in a coordinate", "road-horizontal.cks", "498355.372", "498355.3x2",
         "7: '498355.3x2' is not a valid floating point value"},
        // The vertical report's elevations and curve lengths are copied into the document as written.
        {"a letter in an elevation", "road-vertical.cks", "820.000", "82O.000",
         "8: '82O.000' is not a valid floating point value"},
        {"a letter in a curve length", "road-vertical.cks", "L= 120.000", "L= 12O.000",
         "9: '12O.000' is not a valid floating point value"},
        {"a decimal comma in an elevation", "road-vertical.cks", "815.320", "815,320",
         "13: '815,320' is not a valid floating point value"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        std::string report = fileBytes(kExamples / c.report);
        // The first place where the written text appears is replaced.
        const auto at = report.find(c.written);
        ASSERT_NE(at, std::string::npos);
        report.replace(at, std::strlen(c.written), c.changed);
        const fs::path bad = folder / "bad.cks";
        test::writeBytes(bad, report);
        // The other report is given unchanged, so only the edited one can fail.
        const fs::path other = kExamples / (std::string(c.report) == "road-vertical.cks" ? "road-horizontal.cks"
                                                                                        : "road-vertical.cks");
        const RunResult run = convert({bad.string(), other.string(), "-o", (folder / "bad.xml").string()}, folder);
        EXPECT_EQ(run.exitCode, 1);
        // All of stderr is compared. It must be one line: the bad file's path, the line number
        // after a colon, and the changed text.
        EXPECT_EQ(run.err, bad.string() + ":" + c.message + "\n");
        EXPECT_FALSE(fs::exists(folder / "bad.xml"));
    }
}

TEST(VelkorConvert, RefusesAFileThatIsNeitherReport) {
    Folder folder;
    // Three short lines fit neither report kind, so the run fails with code 1.
    test::writeBytes(folder / "notes.cks", "one\r\ntwo\r\nthree\r\n");
    const RunResult run = convert({(folder / "notes.cks").string()}, folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("Sadece Eleman Tablosu ve Düşey tanım kabul edilir."));
}

TEST(VelkorConvert, NeedsTheHorizontalReport) {
    if (!examplesPresent())
        VELKOR_SKIP_WITHOUT_DATA("no example road in " + kExamples.string());
    Folder folder;
    // The vertical report alone is refused with code 1, and no document is written.
    const RunResult run = convert({(kExamples / "road-vertical.cks").string(), "-o", (folder / "v.xml").string()}, folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("Eleman tablosu (yatay güzergah raporu) verilmedi."));
    EXPECT_FALSE(fs::exists(folder / "v.xml"));
}

TEST(VelkorConvert, FailsWhenTheDocumentCannotBeWritten) {
    if (!examplesPresent())
        VELKOR_SKIP_WITHOUT_DATA("no example road in " + kExamples.string());
    Folder folder;
    // A folder missing from the output path makes the save fail with code 1, and the message names
    // the document.
    const RunResult run = convert({(kExamples / "road-horizontal.cks").string(), "-o",
                             (folder / "missing" / "road.xml").string()},
                            folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("road.xml"));
}

// An input named like a stale part of the document is never taken for one.
TEST(VelkorConvert, AnInputNamedLikeAStalePartStays) {
    Folder folder;
    const std::string vertical = fileBytes(kExamples / "road-vertical.cks");
    // prf_2out.gsi is the name a second profile part of out.xml would have. Given as the vertical
    // report, it must be read as input and keep its bytes.
    test::writeBytes(folder / "prf_2out.gsi", vertical);
    const RunResult run = convert({(kExamples / "road-horizontal.cks").string(), (folder / "prf_2out.gsi").string(),
                                   "-o", (folder / "out.xml").string()},
                                  folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(fileBytes(folder / "prf_2out.gsi"), vertical);
}

TEST(VelkorConvert, NeverWritesOverAnInput) {
    Folder folder;
    const std::string horizontal = test::fileBytes(kExamples / "road-horizontal.cks");
    test::writeBytes(folder / "h.cks", horizontal);
    test::writeBytes(folder / "yol.xml", horizontal); // a report under the document's own name
    test::writeBytes(folder / "yol.gec", horizontal); // and one under its work-file copy's name
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        fs::path input;
    };
    // Given alone, yol.xml would become its own default document and yol.gec its work-file copy.
    // With --temp set to the test folder, the work file tmp.kse would land on the cross-section
    // input.
    const Case kCases[] = {
        {"output onto the report", {(folder / "h.cks").string(), "-o", (folder / "h.cks").string()}, folder / "h.cks"},
        {"default output is the report", {(folder / "yol.xml").string()}, folder / "yol.xml"},
        {"work-file copy onto the report", {(folder / "yol.gec").string()}, folder / "yol.gec"},
        {"work file onto the report",
         {(folder / "h.cks").string(), "--temp", folder.path().string(), "-o", (folder / "x.xml").string(),
          "--cross-sections", (folder / "tmp.kse").string()},
         folder / "tmp.kse"},
        {"a design named like its second instrument file", {(folder / "ALN00002.GSI").string()},
         folder / "ALN00002.GSI"},
    };
    test::writeBytes(folder / "tmp.kse", "1 1 10 EKS\r\n");
    // A design saved as ALN00002.GSI would be written over by the file of its own second
    // alignment.
    test::writeBytes(folder / "ALN00002.GSI", kTwoAlignments);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string before = test::fileBytes(c.input);
        const RunResult run = convert(c.arguments, folder);
        // Each case exits 1, names the input in its message, and leaves the input's bytes as they
        // were.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, HasSubstr("Girdi dosyasının üzerine yazılacaktı"));
        EXPECT_THAT(run.err, HasSubstr(c.input.string()));
        EXPECT_EQ(test::fileBytes(c.input), before);
    }
}

// A command line that is refused, and what the message says.
struct RefusedCase {
    // Shared by the refusal tests: the arguments given, and a part of the stderr expected.
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
};

TEST(VelkorConvert, NamesWhatIsWrongWithEachInput) {
    Folder folder;
    test::writeBytes(folder / "empty.kse", "");
    // The bad report has only two lines after its first word, and the second is control bytes.
    test::writeBytes(folder / "bad.cks", std::string("ELEMAN\r\n\x01\x1B[31m\r\n"));
    const std::string h = (kExamples / "road-horizontal.cks").string();
    const RefusedCase kCases[] = {
        {"missing cross sections", {h, "--cross-sections", (folder / "none.kse").string()}, "none.kse: Dosya bulunamadı."},
        {"empty cross sections", {h, "--cross-sections", (folder / "empty.kse").string()}, "empty.kse: Dosya boş."},
        {"folder as cross sections", {h, "--cross-sections", folder.path().string()}, "Bu bir klasör"},
        {"empty report", {(folder / "empty.kse").string()}, "empty.kse: Dosya boş."},
        {"folder as report", {folder.path().string()}, "Bu bir klasör"},
        {"same report twice", {h, h}, "Aynı rapor iki kez verildi."},
        {"report too short", {(folder / "bad.cks").string()}, "en az üç satırdır"},
        {"missing terrain", {h, "--terrain", (folder / "none.ncz").string()}, "none.ncz: Dosya bulunamadı."},
        {"empty terrain", {h, "--terrain", (folder / "empty.kse").string()},
         "empty.kse (bayt 0): Bu dosya bir NetCAD çizimi değil: dosya boş."},
        {"report as terrain", {h, "--terrain", h}, "Bu dosya bir NetCAD çizimi değil: bir çizim başlık kaydıyla"},
        {"slope plan without axis", {h, "--slope-plan", (kExamples / "terrain.ncz").string()}, "Çizimde şevli plan ekseni yok"},
        // Sizes are checked before anything is read.
        {"report over its limit", {(folder / "huge.cks").string()},
         "huge.cks: Dosya çok büyük; bu tür bir girdi en çok 64 MB olabilir."},
        {"cross sections over their limit", {h, "--cross-sections", (folder / "huge.kse").string()},
         "huge.kse: Dosya çok büyük; bu tür bir girdi en çok 1 GB olabilir."},
        {"LandXML over its limit", {(folder / "huge.xml").string()},
         "huge.xml: Dosya çok büyük; bir LandXML dosyası en çok 16 GB olabilir."},
        {"a pipe as a drawing", {h, "--terrain", (folder / "pipe.ncz").string()},
         "pipe.ncz: Bu bir dosya değil (aygıt ya da boru); çizim bir dosya olarak verilmeli."},
        // Numbers too large for a GSI word are named where the file holds them.
        {"an offset too large for the GSI files", {h, "--cross-sections", (folder / "far.kse").string()},
         "far.kse:2: Invalid floating point operation"},
        {"a coordinate too large for the GSI files", {(folder / "far.cks").string()},
         "far.cks:7: Invalid floating point operation"},
    };
    test::writeBytes(folder / "far.kse", "2 comment\r\n1 0 100.000 EKS\r\n0 1e300 1.2 SA1\r\n");
    std::string far = fileBytes(kExamples / "road-horizontal.cks");
    // The new number is padded to the ten characters of the old one, so the rest of the line keeps
    // its columns.
    far.replace(far.find("498355.372"), 10, "4.98e300  ");
    test::writeBytes(folder / "far.cks", far);
    // Sparse files: their size is there at once, their bytes are never read.
    std::string report = fileBytes(kExamples / "road-horizontal.cks");
    test::writeBytes(folder / "huge.cks", report);
    // Each file is made one byte over its limit: 64 MiB, 1 GiB and 16 GiB. resize_file only sets
    // the size, and the expected messages show each one is refused on its size alone.
    fs::resize_file(folder / "huge.cks", (64u << 20) + 1);
    test::writeBytes(folder / "huge.kse", "1 0 100.000 EKS\r\n");
    fs::resize_file(folder / "huge.kse", (1u << 30) + 1);
    // The LandXML file gets a real beginning, so only its size can be wrong.
    test::writeBytes(folder / "huge.xml", "<?xml version=\"1.0\"?>\n<LandXML><Alignments>" + std::string(65536, ' '));
    fs::resize_file(folder / "huge.xml", (16ull << 30) + 1);
    // A FIFO sits where a drawing is expected. The run must refuse it as something that is not a
    // file.
    ASSERT_EQ(::mkfifo((folder / "pipe.ncz").c_str(), 0600), 0);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto arguments = c.arguments;
        // Each case also names an output, and none of them may create it.
        arguments.insert(arguments.end(), {"-o", (folder / "out.xml").string()});
        const RunResult run = convert(arguments, folder);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_FALSE(fs::exists(folder / "out.xml"));
    }
}

// The example terrain: entities from byte 7567, 36 points (27 of 109 bytes, 9 with an extension
// part of 137), then 1114 bytes of things passed over, then 50 triangles of 134 bytes from 12121.
TEST(VelkorConvert, ADrawingCutShortIsConvertedAsFarAsItGoesAndSaysWhereItEnds) {
    Folder folder;
    const std::string whole = test::fileBytes(kExamples / "terrain.ncz");
    // The size confirms the layout in the comment above: 12121 bytes before the triangles, then 50
    // records of 134.
    ASSERT_EQ(whole.size(), 12121u + 50 * 134);
    // The cut falls 50 bytes into the eleventh triangle. 12121 + 10 × 134 = 13461 is where the
    // tenth ends, and that is the byte the warning names.
    test::writeBytes(folder / "terrain-cut.ncz", whole.substr(0, 12121 + 10 * 134 + 50));
    const RunResult run = convert({(kExamples / "road-horizontal.cks").string(), "--terrain",
                                   (folder / "terrain-cut.ncz").string(), "-o", (folder / "out.xml").string()},
                                  folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("velkor-convert: uyarı: terrain-cut.ncz 13461. baytta yarım kayıtla bitiyor; "
                                   "okunan: 36 nokta, 10 üçgen.\n"));
    const std::string document = test::fileBytes(folder / "out.xml");
    // The ten whole triangles are kept, and the partial eleventh is dropped. The run still exits
    // 0, with only a warning.
    EXPECT_THAT(document, HasSubstr("<F n=\"10\">5 12 11</F>"));
    EXPECT_THAT(document, Not(HasSubstr("<F n=\"11\">")));
}

TEST(VelkorConvert, ControlBytesOfAnInputAreShownEscaped) {
    Folder folder;
    std::string report = test::fileBytes(kExamples / "road-horizontal.cks");
    // An escape sequence replaces part of a coordinate. stderr must show it as the four characters
    // \x1B and hold no raw escape byte, so the message cannot drive the terminal it is shown on.
    report.replace(report.find("498355.372"), 10, "4983\x1B[2J55");
    test::writeBytes(folder / "bad.cks", report);
    const RunResult run = convert({(folder / "bad.cks").string(), "-o", (folder / "bad.xml").string()}, folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("'4983\\x1B[2J55' is not a valid floating point value"));
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos);
}

TEST(VelkorConvert, CrossSectionsSavedAsUtf8KeepTheirLetters) {
    Folder folder;
    // The point's name is stored as UTF-8, not in the code page, and must reach the document
    // letter for letter.
    test::writeBytes(folder / "utf8.kse", "1 0 100.000 EKS\r\n0 -3.5 1.2 ŞEV\r\n");
    const RunResult run = convert({(kExamples / "road-horizontal.cks").string(), "-o", (folder / "road.xml").string(),
                                   "--cross-sections", (folder / "utf8.kse").string()},
                                  folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(test::fileBytes(folder / "road.xml"), HasSubstr(">ŞEV</Feature>"));
}

TEST(VelkorConvert, APlantedLinkInTheWorkFolderIsNotFollowed) {
    Folder folder;
    const fs::path work = folder / "work";
    fs::create_directory(work);
    // Each work-file name in the work folder is a symbolic link to a file outside it. The run must
    // not write through them: that file keeps its bytes, and tmp.kse is a plain file afterwards.
    test::writeBytes(folder / "precious", "keep");
    for (const char* name : {"tmp.kse", "tmp.cks", "tmp.gec", "aln.gsi", "crs.gsi"})
        fs::create_symlink(folder / "precious", work / name);
    test::writeBytes(folder / "road.kse", "1 0 100.000 EKS\r\n0 -3.5 1.2 SA1\r\n");
    const RunResult run = convert({(kExamples / "road-horizontal.cks").string(), "--temp", work.string(), "-o",
                                   (folder / "road.xml").string(), "--cross-sections", (folder / "road.kse").string()},
                                  folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(test::fileBytes(folder / "precious"), "keep");
    EXPECT_FALSE(fs::is_symlink(work / "tmp.kse"));
}

TEST(VelkorConvert, AReportCopyCutShortStopsTheRun) {
    Folder folder;
    // ulimit -f 1 caps the size of any file written by the shell's children, so copying a report
    // into the work folder is cut short. The run must fail with its creation message and leave no
    // document.
    const std::string command = "ulimit -f 1; TMPDIR=" + shellQuoted(folder.path().string()) + " " + shellQuoted(VELKOR_CONVERT) +
                                " " + shellQuoted((kExamples / "road-vertical.cks").string()) + " " +
                                shellQuoted((kExamples / "road-horizontal.cks").string()) + " -o " +
                                shellQuoted((folder / "r.xml").string()) + " 2>" + shellQuoted((folder / "err").string());
    const int status = std::system(("sh -c " + shellQuoted(command)).c_str());
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_THAT(test::fileBytes(folder / "err"), HasSubstr("Dosya oluşturulamadı"));
    EXPECT_FALSE(fs::exists(folder / "r.xml"));
}

// Runs go one after another on one output: the last one wins whole, and every one says it succeeded.
// Two roads saved into one folder at once: the instrument names are the same for both, and the files
// left are one road's, never a mix.
TEST(VelkorConvert, ConcurrentRunsOfTwoRoadsIntoOneFolderNeverMixTheirFiles) {
    Folder folder;
    const fs::path out = folder / "out";
    fs::create_directory(out);
    test::writeBytes(folder / "two.xml", kTwoAlignments);
    std::string one = kTwoAlignments;
    // one.xml is kTwoAlignments without its second alignment. It yields one instrument file and
    // two.xml yields three, under the same numbered names.
    one.erase(one.find("<Alignment name=\"G"), one.find("</Alignments>") - one.find("<Alignment name=\"G"));
    test::writeBytes(folder / "one.xml", one);
    std::string script;
    for (int i = 0; i < 10; ++i) {
        const std::string road = i % 2 ? "two" : "one";
        // Ten runs alternate between the two designs, each saving to a document of its own in the
        // same folder, and all start in the background at once. The final wait makes the shell
        // return only after every run ends.
        script += "TMPDIR=" + shellQuoted(folder.path().string()) + " " + shellQuoted(VELKOR_CONVERT) + " " +
                  shellQuoted((folder / (road + ".xml")).string()) + " -o " +
                  shellQuoted((out / (road + "-road.xml")).string()) + " >/dev/null 2>>" +
                  shellQuoted((folder / "err").string()) + " & ";
    }
    script += "wait";
    ASSERT_EQ(std::system(("sh -c " + shellQuoted(script)).c_str()), 0);
    std::vector<std::string> gsi;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".GSI")
            gsi.push_back(entry.path().filename().string());
    std::sort(gsi.begin(), gsi.end());
    // Each document keeps a hidden list of its parts beside it. Exactly one list may remain, and
    // the GSI files must be that document's set.
    const bool oneLists = fs::exists(out / ".one-road.xml.parts");
    const bool twoLists = fs::exists(out / ".two-road.xml.parts");
    ASSERT_NE(oneLists, twoLists) << "one road's files, and its list alone";
    const std::vector<std::string> oneFiles{"ALN00001.GSI"};
    const std::vector<std::string> twoFiles{"ALN00001.GSI", "ALN00002.GSI", "PRF00002.GSI"};
    EXPECT_EQ(gsi, oneLists ? oneFiles : twoFiles);
    // At least one run must have reported the clash on stderr.
    EXPECT_THAT(fileBytes(folder / "err"), HasSubstr("başka bir belgenin"));
}

// Two runs, each working in the folder the other saves into, both finish: neither holds its work
// folder while it waits for the other's.
TEST(VelkorConvert, RunsWorkingInEachOthersOutputFoldersBothFinish) {
    Folder folder;
    const fs::path a = folder / "a", b = folder / "b";
    fs::create_directory(a);
    fs::create_directory(b);
    const std::string h = shellQuoted((kExamples / "road-horizontal.cks").string());
    const std::string v = shellQuoted((kExamples / "road-vertical.cks").string());
    std::string script;
    for (int i = 0; i < 6; ++i) {
        // Odd runs work in a and save into b, even runs the other way round, so every run's work
        // folder is another run's output folder.
        const fs::path& work = i % 2 ? a : b;
        const fs::path& out = i % 2 ? b : a;
        // timeout 60 ends a run that waits too long. Any run that fails or times out adds a line
        // to the stuck file.
        script += "timeout 60 " + shellQuoted(VELKOR_CONVERT) + " " + h + " " + v + " --temp " +
                  shellQuoted(work.string()) + " -o " + shellQuoted((out / ("r" + std::to_string(i) + ".xml")).string()) +
                  " >/dev/null 2>/dev/null || echo stuck >>" + shellQuoted((folder / "stuck").string()) + " & ";
    }
    script += "wait";
    ASSERT_EQ(std::system(("sh -c " + shellQuoted(script)).c_str()), 0);
    EXPECT_FALSE(fs::exists(folder / "stuck"));
}

TEST(VelkorConvert, ConcurrentRunsOntoOneOutputLeaveOneWholeResult) {
    Folder folder;
    const std::string h = shellQuoted((kExamples / "road-horizontal.cks").string());
    const std::string v = shellQuoted((kExamples / "road-vertical.cks").string());
    std::string script;
    // Eight runs save onto one document, every other one with the vertical report. Whichever run
    // wins decides whether a profile part should exist.
    for (int i = 0; i < 8; ++i)
        script += "TMPDIR=" + shellQuoted(folder.path().string()) + " " + shellQuoted(VELKOR_CONVERT) + " " + h + " " +
                  (i % 2 ? v + " " : std::string()) + "-o " + shellQuoted((folder / "road.xml").string()) +
                  " >/dev/null 2>>" + shellQuoted((folder / "err").string()) + " & ";
    script += "wait";
    ASSERT_EQ(std::system(("sh -c " + shellQuoted(script)).c_str()), 0);
    const std::string document = test::fileBytes(folder / "road.xml");
    EXPECT_THAT(document, ::testing::EndsWith("</LandXML>\r\n"));
    const bool withProfile = document.find("<Profile") != std::string::npos;
    // The profile part exists exactly when the surviving document has a profile, so the document
    // and its parts come from one run.
    EXPECT_EQ(fs::exists(folder / "prf_1road.gsi"), withProfile) << "the parts belong to the document";
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        // Apart from the parts list, no hidden temporary file may stay in the folder.
        if (entry.path().filename() != ".road.xml.parts") {
            EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
        }
    }
}

TEST(VelkorConvert, AStopSignalEndsTheRunAndLeavesNothingBehind) {
    Folder folder;
    // A terrain model big enough to take a while.
    test::NczWriter drawing;
    // A 300 by 300 grid of points with one triangle per cell gives the run enough work to be
    // stopped partway.
    for (int j = 0; j < 300; ++j)
        for (int i = 0; i < 300; ++i)
            drawing.point({i * 1.0, j * 1.0, 1});
    for (int j = 0; j + 1 < 300; ++j)
        for (int i = 0; i + 1 < 300; ++i)
            drawing.triangle({i * 1.0, j * 1.0, 1}, {i + 1.0, j * 1.0, 1}, {i + 1.0, j + 1.0, 1});
    test::writeBytes(folder / "big.ncz", drawing.bytes());
    struct Case {
        const char* name;
        int signal;
        int exitCode;
    };
    // Each expected code is 128 plus the signal's number: 2 for SIGINT, 15 for SIGTERM, 1 for
    // SIGHUP and 13 for SIGPIPE.
    const Case kCases[] = {{"Ctrl+C", SIGINT, 130}, {"kill", SIGTERM, 143}, {"the terminal closed", SIGHUP, 129},
                           {"a closed pipe", SIGPIPE, 141}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path tmpdir = folder / "tmpdir";
        const fs::path out = folder / "out";
        fs::create_directories(tmpdir);
        fs::create_directories(out);
        // The child runs the program directly, without a shell, so the signal goes to the program
        // itself. _exit(127) ends the child if exec fails, without running the test process's exit
        // handlers.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv("TMPDIR", tmpdir.c_str(), 1);
            const std::string h = (kExamples / "road-horizontal.cks").string();
            const std::string terrain = (folder / "big.ncz").string();
            const std::string o = (out / "road.xml").string();
            execl(VELKOR_CONVERT, VELKOR_CONVERT, h.c_str(), "--terrain", terrain.c_str(), "-o", o.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // As soon as the run has its work folder, it is stopped.
        for (int i = 0; i < 5000 && fs::is_empty(tmpdir); ++i)
            usleep(200);
        // The wait lasts at most 5000 × 200 µs, one second. If the work folder has not appeared by
        // then, the signal is sent anyway.
        kill(child, c.signal);
        int status = 0;
        waitpid(child, &status, 0);
        // The program must catch the signal, clean up and exit with a code. A process ended by the
        // signal itself fails here.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        EXPECT_TRUE(fs::is_empty(tmpdir)) << "the private work folder is gone";
        EXPECT_TRUE(fs::is_empty(out)) << "no temporary output file is left";
        // Both folders are removed, so the next case starts empty.
        fs::remove_all(tmpdir);
        fs::remove_all(out);
    }
}

// A reader of the standard output that went away (| head) does not undo a complete save.
TEST(VelkorConvert, AClosedStandardOutputLeavesACompleteSave) {
    Folder folder;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    // The pipe's read end is already closed, so anything written to the child's stdout has no
    // reader. The save must still finish, exit 0 and leave a whole document.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(ends[1], STDOUT_FILENO);
        setenv("TMPDIR", folder.path().c_str(), 1);
        const std::string h = (kExamples / "road-horizontal.cks").string();
        const std::string o = (folder / "road.xml").string();
        execl(VELKOR_CONVERT, VELKOR_CONVERT, h.c_str(), "-o", o.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(ends[1]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by SIGPIPE";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_THAT(fileBytes(folder / "road.xml"), EndsWith("</LandXML>\r\n"));
}

// A run killed outright leaves its private work folder; a later run removes it once no run holds it.
TEST(VelkorConvert, RemovesTheWorkFoldersOfKilledRuns) {
    Folder folder;
    const fs::path tmpdir = folder / "tmpdir";
    // velkor-Abc123 has the shape of a run's folder and holds a leftover file. velkor-Held99 will
    // be locked, and velkor-notmine does not have that shape.
    fs::create_directories(tmpdir / "velkor-Abc123");
    test::writeBytes(tmpdir / "velkor-Abc123" / "tmp.cks", "left");
    fs::create_directories(tmpdir / "velkor-Held99");
    fs::create_directories(tmpdir / "velkor-notmine");
    // All three are made an hour old before the run.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {"velkor-Abc123", "velkor-Held99", "velkor-notmine"})
        fs::last_write_time(tmpdir / name, longAgo);
    // A run that still works holds its folder.
    const int held = ::open((tmpdir / "velkor-Held99").c_str(), O_RDONLY | O_DIRECTORY);
    // An exclusive flock on velkor-Held99 marks it as held by a live run. The lock stays until
    // convert has returned, and the folder must survive the run.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const RunResult run = convert({(kExamples / "road-horizontal.cks").string(), "-o", (folder / "r.xml").string()},
                                  folder, tmpdir);
    ::close(held);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(tmpdir / "velkor-Abc123"));
    EXPECT_TRUE(fs::exists(tmpdir / "velkor-Held99"));
    EXPECT_TRUE(fs::exists(tmpdir / "velkor-notmine")) << "not a name the runs make";
}

// Bash's process substitution and a FIFO are pipes: each is read once.
TEST(VelkorConvert, ReadsReportsGivenThroughPipes) {
    Folder folder;
    // bash replaces each <(cat ...) with a path to a pipe, which can be read only once. The
    // instrument files must equal those of a run on the real files.
    const std::string script =
        "TMPDIR=" + shellQuoted(folder.path().string()) + " " + shellQuoted(VELKOR_CONVERT) + " <(cat " +
        shellQuoted((kExamples / "road-horizontal.cks").string()) + ") <(cat " +
        shellQuoted((kExamples / "road-vertical.cks").string()) + ") -o " + shellQuoted((folder / "road.xml").string()) +
        " >/dev/null 2>" + shellQuoted((folder / "err").string());
    EXPECT_EQ(std::system(("bash -c " + shellQuoted(script)).c_str()), 0) << fileBytes(folder / "err");
    Folder direct;
    const RunResult run = convert({(kExamples / "road-horizontal.cks").string(), (kExamples / "road-vertical.cks").string(),
                                   "-o", (direct / "road.xml").string()},
                                  direct);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(fileBytes(folder / "aln_1road.gsi"), fileBytes(direct / "aln_1road.gsi"));
    EXPECT_EQ(fileBytes(folder / "prf_1road.gsi"), fileBytes(direct / "prf_1road.gsi"));
}

// Options for what the input does not have are refused, not passed over.
TEST(VelkorConvert, RefusesOptionsThatDoNotApplyToTheInput) {
    Folder folder;
    test::writeBytes(folder / "design.xml", kTwoAlignments);
    test::writeBytes(folder / "road.kse", "1 0 100.000 EKS\r\n");
    const std::string design = (folder / "design.xml").string();
    const std::string h = (kExamples / "road-horizontal.cks").string();
    // A design takes no terrain, cross sections, slope plan, picture, work folder or exact GSI
    // parts. The reports take neither alignment nor profile names. --profile needs the
    // ALIGNMENT=PROFILE form, and --gsi-max-records needs instrument files.
    const RefusedCase kCases[] = {
        {"terrain with a design", {design, "--terrain", (kExamples / "terrain.ncz").string()}, "--terrain"},
        {"cross sections with a design", {design, "--cross-sections", (folder / "road.kse").string()},
         "--cross-sections"},
        {"slope plan with a design", {design, "--slope-plan", (kExamples / "slope-plan.ncz").string()}, "--slope-plan"},
#ifdef VELKOR_PLOT
        {"picture of a design", {design, "--plot", (folder / "p.svg").string()}, "--plot bir LandXML tasarımına uygulanmaz"},
#endif
        {"work folder with a design", {design, "--temp", (folder / "work").string()}, "--temp bir LandXML tasarımına"},
        {"alignment names with reports", {h, "--alignment", "A"}, "Eksen adları yalnız bir LandXML tasarımı için"},
        {"profile choice with reports", {h, "--profile", "A=B"}, "Tasarım boy kesiti yalnız bir LandXML tasarımı için"},
        {"profile choice without a profile", {design, "--profile", "Güney"}, "--profile EKSEN=BOYKESİT biçiminde"},
        {"record limit without instrument files", {h, "--gsi-max-records", "5"},
         "--gsi-max-records yalnız cihaz GSI dosyalarına uygulanır"},
        {"NetCAD parts of a design", {design, "--gsi", "exact"}, "--gsi exact bir LandXML tasarımına uygulanmaz"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto arguments = c.arguments;
        arguments.insert(arguments.end(), {"-o", (folder / "out.xml").string()});
        const RunResult run = convert(arguments, folder);
        // Every refusal is a usage error with code 2 and the --help hint, and neither the document
        // nor an instrument file is written.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_THAT(run.err, HasSubstr("Seçenekler için: velkor-convert --help"));
        EXPECT_FALSE(fs::exists(folder / "out.xml"));
        EXPECT_FALSE(fs::exists(folder / "ALN00001.GSI"));
    }
}

// Names are matched as the file spells them, letters Windows-1254 does not have included.
TEST(VelkorConvert, PicksAlignmentsByTheirNamesInAnyScript) {
    Folder folder;
    std::string design = kTwoAlignments;
    // The declared encoding becomes UTF-8, and both names are replaced with characters the code
    // page lacks. 10 and 5 are the byte lengths of the names replaced.
    design.replace(design.find("ISO-8859-1"), 10, "UTF-8");
    design.replace(design.find("Kuzey yolu"), 10, "道路");
    design.replace(design.find("G\xfcney"), 5, "隧道");
    test::writeBytes(folder / "design.xml", design);
    const RunResult run = convert({(folder / "design.xml").string(), "--alignment", "隧道", "-o",
                                   (folder / "out.xml").string()},
                                  folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(fileBytes(folder / "ALN00001.GSI"), HasSubstr("*11....+0000000000500000"));
    // The run succeeds with code 0 and picks the alignment by its exact bytes. stderr still
    // carries a warning naming it.
    EXPECT_THAT(run.err, HasSubstr("uyarı: '隧道' ekseninin adı Windows-1254'te yazılamıyor"));
}

TEST(VelkorConvert, NamesWhatIsWrongWithTheOutput) {
    Folder folder;
    const std::string h = (kExamples / "road-horizontal.cks").string();
    test::writeBytes(folder / "a-file", "x");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    // A trailing slash makes the output a folder name, which is a usage error with code 2. A
    // missing folder, a work folder below a plain file and a path under /proc each fail with code
    // 1.
    const Case kCases[] = {
        {"a folder's name", {h, "-o", (folder / "out.xml").string() + "/"}, 2,
         "Belgenin adı bir dosya adı olmalı, klasör değil"},
        {"a folder that is not there", {h, "-o", (folder / "none" / "out.xml").string()}, 1,
         "Çıktı klasörü yok: " + (folder / "none").string() + " (out.xml için)"},
        {"a work folder below a file", {h, "--temp", (folder / "a-file" / "work").string()}, 1,
         "Çalışma klasörü oluşturulamadı: " + (folder / "a-file" / "work").string() +
             " (yolun bir parçası klasör değil)"},
        {"a system folder", {h, "-o", "/proc/velkor-out.xml"}, 1, "bir sistem klasöründe (/proc)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const RunResult run = convert(c.arguments, folder);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
}

// A device as the output: in a private mount namespace, on a tmpfs of its own, never on the real /dev.
TEST(VelkorConvert, NeverReplacesADevice) {
    Folder folder;
    const fs::path devices = folder / "dev";
    fs::create_directory(devices);
    const std::string script =
        "mount -t tmpfs velkor-test " + shellQuoted(devices.string()) + " && mknod " +
        shellQuoted((devices / "null").string()) + " c 1 3 && TMPDIR=" + shellQuoted(folder.path().string()) + " " +
        shellQuoted(VELKOR_CONVERT) + " " + shellQuoted((kExamples / "road-horizontal.cks").string()) + " -o " +
        shellQuoted((devices / "null").string()) + " 2>" + shellQuoted((folder / "err").string()) + "; echo $? >" +
        shellQuoted((folder / "code").string()) + "; stat -c %F " + shellQuoted((devices / "null").string()) + " >" +
        shellQuoted((folder / "kind").string()) + "; ls -A " + shellQuoted(devices.string()) + " >" +
        shellQuoted((folder / "list").string());
    // unshare gives the shell a private mount namespace. Inside it a tmpfs is mounted over the
    // test's dev folder and a character device is made there with mknod, so the real /dev is never
    // touched. This needs root, so the test skips when the script fails or wrote no file kind.
    const int status = std::system(("unshare --mount --propagation private sh -c " + shellQuoted(script) + " 2>/dev/null").c_str());
    if (status != 0 || fileBytes(folder / "kind").empty())
        VELKOR_SKIP_WITHOUT_DATA("no private mount namespace with a device node here (unshare --mount as root)");
    // The run must exit 1, the device must still be a character device, and nothing may be created
    // beside it.
    EXPECT_EQ(fileBytes(folder / "code"), "1\n");
    EXPECT_THAT(fileBytes(folder / "err"), HasSubstr("null var ve bir dosya değil (bir aygıt ya da boru)"));
    EXPECT_EQ(fileBytes(folder / "kind"), "character special file\n");
    EXPECT_EQ(fileBytes(folder / "list"), "null\n") << "nothing written beside the device";
}

#ifdef VELKOR_PLOT
// The picture is one of the staged files: named like the document it is refused, and under a file-size
// limit nothing is left, the picture least of all.
TEST(VelkorConvert, ThePictureIsSavedWithTheRestOrNotAtAll) {
    Folder folder;
    const std::string h = (kExamples / "road-horizontal.cks").string();
    // A picture named like the document is refused with code 2 before anything is written.
    const RunResult same = convert({h, "-o", (folder / "p.xml").string(), "--plot", (folder / "p.xml").string()}, folder);
    EXPECT_EQ(same.exitCode, 2);
    EXPECT_THAT(same.err, HasSubstr("İki çıktı aynı dosyaya yazılacaktı: " + (folder / "p.xml").string()));
    EXPECT_FALSE(fs::exists(folder / "p.xml"));

    // Under ulimit -f 8 the PNG cannot be written in full. The run fails with code 1 naming it,
    // and neither the picture nor the document is left.
    const std::string command = "ulimit -f 8; TMPDIR=" + shellQuoted(folder.path().string()) + " " +
                                shellQuoted(VELKOR_CONVERT) + " " + shellQuoted(h) + " -o " +
                                shellQuoted((folder / "r.xml").string()) + " --plot " +
                                shellQuoted((folder / "r.png").string()) + " 2>" + shellQuoted((folder / "err").string());
    const int status = std::system(("sh -c " + shellQuoted(command)).c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_THAT(fileBytes(folder / "err"), HasSubstr("r.png"));
    EXPECT_FALSE(fs::exists(folder / "r.png"));
    EXPECT_FALSE(fs::exists(folder / "r.xml"));
}
#endif

// A stale part of an earlier save that cannot be removed is said, and the run does not end as done.
TEST(VelkorConvert, SaysWhichStaleFileStayed) {
    Folder folder;
    test::writeBytes(folder / "aln_2road.gsi", "earlier");
    const std::string stale = (folder / "aln_2road.gsi").string();
    // chattr +i makes the stale part immutable, so the run cannot remove it. Where the attribute
    // cannot be set, the test skips.
    if (std::system(("chattr +i " + shellQuoted(stale) + " 2>/dev/null").c_str()) != 0)
        VELKOR_SKIP_WITHOUT_DATA("chattr +i is not possible here");
    const RunResult run = convert({(kExamples / "road-horizontal.cks").string(), "-o", (folder / "road.xml").string()},
                                  folder);
    // The attribute is lifted before any expectation, so the file is left removable whatever the
    // checks find.
    EXPECT_EQ(std::system(("chattr -i " + shellQuoted(stale)).c_str()), 0);
    // Exit code 3 means the save went through, as the document named on stdout shows, but a stale
    // part stayed, and stderr names it.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_THAT(run.out, HasSubstr((folder / "road.xml").string()));
    EXPECT_THAT(run.err, HasSubstr(stale + ": önceki kayıttan kalan bu dosya silinemedi (işleme izin verilmiyor)"));
}

} // namespace
} // namespace velkor
