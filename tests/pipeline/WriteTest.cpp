#include "pipeline/Pipeline.h"

#include "Conversions.h"
#include "TestFiles.h"
#include "formats/landxml/SavedDocument.h"
#include "platform/Error.h"
#include "platform/WorkFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>

namespace velkor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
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
    // No temporary file is left beside the result; the list of the document's files is.
    EXPECT_EQ(std::distance(fs::directory_iterator(target / "site.xml.d"), fs::directory_iterator()), 5);
    EXPECT_EQ(fileBytes(target / "site.xml.d" / ".Road.XML.parts"), "Road.gec\r\naln_1Road.gsi\r\nprf_1Road.gsi\r\n");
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

// Every file of the folder with its bytes, the list of the document's files included.
std::map<std::string, std::string> folderBytes(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = entry.is_regular_file() ? fileBytes(entry.path()) : "(not a file)";
    return files;
}

// Runs `save` in a child process after `prepare` (limits, another user) and gives its exit code: 0
// saved, 1 an Error, 3 an IncompleteSaveError.
template <typename Prepare, typename Save> int inChild(Prepare prepare, Save save) {
    const pid_t child = fork();
    if (child == 0) {
        prepare();
        try {
            save();
            _exit(0);
        } catch (const IncompleteSaveError&) {
            _exit(3);
        } catch (const Error&) {
            _exit(1);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The immutable flag of a file (chattr +i): not even root may rename over it or remove it. False when
// the file system or the process cannot set it.
bool setImmutable(const fs::path& file, bool immutable) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    const bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                      (flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL,
                       ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0)
        ::close(fd);
    return done;
}

// Clears the flag again at the end, so that the folder can be removed.
struct ImmutableFile {
    fs::path file;
    bool set = setImmutable(file, true);
    ~ImmutableFile() { setImmutable(file, false); }
};

// Documents whose names begin with a digit share part names: aln_111.gsi is part 11 of "1.xml" and part
// 1 of "11.xml". Saving one never takes the other's files for its own.
TEST(Write, ADocumentNeverRemovesOrReplacesAnotherDocumentsFiles) {
    ExampleResult example;
    TemporaryFolder target;
    example.save(target / "11.xml");
    const std::string part = fileBytes(target / "aln_111.gsi");
    ASSERT_FALSE(part.empty());
    example.save(target / "1.xml");
    EXPECT_EQ(fileBytes(target / "aln_111.gsi"), part);
    example.save(target / "1.xml");
    EXPECT_EQ(fileBytes(target / "aln_111.gsi"), part);

    // The instrument names are the same for every document of a folder.
    TemporaryFolder shared;
    example.save(shared / "a.xml", {{"gsi", "instrument"}});
    const auto before = folderBytes(shared);
    EXPECT_THAT([&] { example.save(shared / "b.xml", {{"gsi", "instrument"}}); },
                ThrowsMessage<Error>(HasSubstr("ALN00001.GSI başka bir belgenin (a.xml) dosyası")));
    EXPECT_EQ(folderBytes(shared), before);
}

// Instrument files no list names (another road's, saved before lists were kept) are left alone; those a
// save does not replace are named as files it would leave among its own, and the save warns.
TEST(Write, AnotherRoadsInstrumentFilesLeftAmongTheNewOnesAreNamed) {
    ExampleResult example;
    TemporaryFolder shared;
    for (const char* name : {"ALN00001.GSI", "PRF00001.GSI", "ALN00002.GSI", "notes.txt"})
        test::writeBytes(shared / name, "another road");
    OutputOptions options;
    options.document = shared / "road.xml";
    options.settings = {{"gsi", "instrument"}};
    const PlannedOutputs planned = plannedOutputs(coreRegistry(), example.converted.road, options);
    EXPECT_THAT(planned.mixed, ElementsAre(shared / "ALN00002.GSI"));
    EXPECT_THAT(planned.stale, IsEmpty());
    Feedback feedback;
    write(coreRegistry(), example.converted.road, options, feedback);
    ASSERT_EQ(feedback.warnings().size(), 1u);
    EXPECT_THAT(feedback.warnings()[0], HasSubstr("(ALN00002.GSI): iki yolun dosyaları karışmasın"));
    EXPECT_EQ(fileBytes(shared / "ALN00002.GSI"), "another road");
    // The NetCAD form's parts carry the document's name: no other road's can be among them.
    options.settings = {};
    EXPECT_THAT(plannedOutputs(coreRegistry(), example.converted.road, options).mixed, IsEmpty());
}

// A document saved again with fewer files leaves none of the earlier ones, in either GSI form.
TEST(Write, ASaveRemovesItsOwnFilesThatTheNewOneDoesNotWrite) {
    ExampleResult example;
    TemporaryFolder target;
    const OutputSet split = example.save(target / "road.xml", {{"gsi", "instrument"}, {"gsi-max-records", "3"}});
    ASSERT_GT(split.written.size(), 6u);
    const OutputSet whole = example.save(target / "road.xml", {{"gsi", "instrument"}});
    EXPECT_EQ(whole.removed.size(), split.written.size() - whole.written.size());
    std::vector<std::string> left;
    for (const auto& [name, bytes] : folderBytes(target.path()))
        left.push_back(name);
    EXPECT_THAT(left, ElementsAre(".road.xml.parts", "ALN00001.GSI", "PRF00001.GSI", "road.gec", "road.xml"));
    // The NetCAD form takes the instrument files for stale too: they were the document's.
    example.save(target / "road.xml");
    EXPECT_FALSE(fs::exists(target / "ALN00001.GSI"));
    EXPECT_TRUE(fs::exists(target / "aln_1road.gsi"));
}

TEST(Write, RefusesOutputsThatAreNoRegularFilesOrOneFileTwice) {
    ExampleResult example;
    TemporaryFolder target;
    ASSERT_EQ(::mkfifo((target / "pipe.xml").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((target / "aln_1road.gsi").c_str(), 0600), 0);
    fs::create_directory(target / "folder.xml");
    struct Case {
        const char* name;
        fs::path document;
        std::map<std::string, std::string> settings;
        const char* message;
    };
    const Case kCases[] = {
        {"a pipe as the document", target / "pipe.xml", {}, "pipe.xml var ve bir dosya değil (bir aygıt ya da boru)"},
        {"a pipe as a GSI part", target / "road.xml", {}, "aln_1road.gsi var ve bir dosya değil"},
        {"a folder as the document", target / "folder.xml", {}, "folder.xml var ve bir dosya değil (bir klasör)"},
        {"a folder that is not there", target / "none" / "road.xml", {}, "Çıktı klasörü yok"},
        {"a folder's name", target.path() / "", {}, "Belgenin adı bir dosya adı olmalı"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto before = folderBytes(target.path());
        EXPECT_THAT([&] { example.save(c.document, c.settings); }, ThrowsMessage<Error>(HasSubstr(c.message)));
        EXPECT_EQ(folderBytes(target.path()), before);
    }
}

TEST(Write, SystemFoldersAreToldByTheirPath) {
    struct Case {
        const char* folder;
        bool system;
    };
    const Case kCases[] = {{"/dev", true},           {"/dev/shm", true}, {"/proc/self", true}, {"/sys", true},
                           {"/device", false},       {"/tmp/dev", false}, {"/", false},        {"dev", false},
                           {"/home/dev/proc", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(isSystemFolder(c.folder), c.system);
    }
}

// A run killed outright leaves its temporary files; the next save of the same files removes them.
TEST(Write, RemovesTheTemporaryFilesAKilledRunLeft) {
    ExampleResult example;
    TemporaryFolder target;
    for (const char* name : {".road.xml.Ab3dE9", ".aln_1road.gsi.QQQQQQ", ".road.gec.000000"})
        test::writeBytes(target / name, "left");
    test::writeBytes(target / ".other.xml.Ab3dE9", "another document's");
    test::writeBytes(target / ".road.xml.notes", "the user's");
    example.save(target / "road.xml");
    std::vector<std::string> left;
    for (const auto& [name, bytes] : folderBytes(target.path()))
        left.push_back(name);
    EXPECT_THAT(left, ElementsAre(".other.xml.Ab3dE9", ".road.xml.notes", ".road.xml.parts", "aln_1road.gsi",
                                  "prf_1road.gsi", "road.gec", "road.xml"));
}

// In a sticky shared folder another user's earlier file cannot be replaced: known before anything is
// put in place, so nothing is.
TEST(Write, AFileThatCannotBeReplacedIsKnownBeforeTheFirstRename) {
    if (::geteuid() != 0)
        VELKOR_SKIP_WITHOUT_DATA("run as root to save as another user");
    ExampleResult example;
    TemporaryFolder target;
    fs::permissions(target.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path shared = target / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    example.save(shared / "road.xml");
    constexpr uid_t kNobody = 65534;
    for (const char* name : {"road.xml", "aln_1road.gsi", "prf_1road.gsi", ".road.xml.parts"})
        ASSERT_EQ(::chown((shared / name).c_str(), kNobody, kNobody), 0);
    // road.gec stays root's.
    example.converted.road.alignments.front().elements.front().start.y.text += "0";
    const auto before = folderBytes(shared);
    const int saved = inChild([] { (void)!::setgid(kNobody), (void)!::setuid(kNobody); },
                              [&] { example.save(shared / "road.xml"); });
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(folderBytes(shared), before);
}

// A rename that fails all the same (an immutable file) puts back what was already renamed.
TEST(Write, ARenameThatFailsPartwayPutsBackWhatWasRenamed) {
    ExampleResult example;
    TemporaryFolder target;
    example.save(target / "road.xml");
    const ImmutableFile last{target / "prf_1road.gsi"};
    if (!last.set)
        VELKOR_SKIP_WITHOUT_DATA("the immutable flag cannot be set here");
    example.converted.road.alignments.front().elements.front().start.y.text += "0";
    const auto before = folderBytes(target.path());
    EXPECT_THAT([&] { example.save(target / "road.xml"); },
                ThrowsMessage<Error>(HasSubstr("Yerine konmuş dosyalar geri alındı; hiçbir şey değişmedi.")));
    EXPECT_EQ(folderBytes(target.path()), before);
}

// A stale part that cannot be removed is said; the new files stand.
TEST(Write, AStaleFileThatCannotBeRemovedIsSaid) {
    ExampleResult example;
    TemporaryFolder target;
    test::writeBytes(target / "aln_2road.gsi", "earlier");
    const ImmutableFile stale{target / "aln_2road.gsi"};
    if (!stale.set)
        VELKOR_SKIP_WITHOUT_DATA("the immutable flag cannot be set here");
    const OutputSet set = example.save(target / "road.xml");
    ASSERT_EQ(set.notRemoved.size(), 1u);
    EXPECT_EQ(set.notRemoved[0].file, target / "aln_2road.gsi");
    EXPECT_THAT(set.removed, IsEmpty());
    EXPECT_EQ(set.written.size(), 4u);
}

// Each staged file is closed before the next is begun: a road split into many files saves with few
// descriptors.
TEST(Write, ManyFilesNeedFewOpenFiles) {
    ExampleResult example;
    TemporaryFolder target;
    const int saved = inChild(
        [] {
            const rlimit files{10, 10};
            setrlimit(RLIMIT_NOFILE, &files);
        },
        [&] { example.save(target / "road.xml", {{"gsi", "instrument"}, {"gsi-max-records", "3"}}); });
    EXPECT_EQ(saved, 0);
    EXPECT_GT(std::distance(fs::directory_iterator(target.path()), fs::directory_iterator()), 12);
}

} // namespace
} // namespace velkor
