/*
 * Tests WorkFolder. forUser picks a folder under TMPDIR that is mode 0700, owned by the calling
 * user, and the same path on each call, and it refuses a matching folder that others can write.
 * removeGsiFiles deletes the folder's alignment, profile and template GSI files and nothing else.
 * The fixture points TMPDIR at a fresh folder and restores it afterwards.
 */
#include "platform/WorkFolder.h"

#include "TestFiles.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace velkor {
namespace {

// TMPDIR points at a fresh folder for the test's length.
class WorkFolderForUser : public ::testing::Test {
protected:
    void SetUp() override {
        // The old value is kept so TearDown can put it back; an unset TMPDIR is kept as an empty
        // string.
        const char* old = std::getenv("TMPDIR");
        m_oldTmp = old ? old : "";
        setenv("TMPDIR", m_base.path().c_str(), 1);
    }
    void TearDown() override {
        // An empty saved value is treated as unset, so TMPDIR is removed rather than set to "".
        if (m_oldTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", m_oldTmp.c_str(), 1);
    }
    test::TemporaryFolder m_base;
    std::string m_oldTmp;
};

TEST_F(WorkFolderForUser, IsAPrivateFolderPerUser) {
    const auto folder = WorkFolder::forUser().path();
    EXPECT_EQ(folder.parent_path(), m_base.path());
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, getuid());
    // A second call gives the same path, so the folder is reused rather than made anew.
    EXPECT_EQ(WorkFolder::forUser().path(), folder);
}

TEST_F(WorkFolderForUser, RefusesAFolderOthersCanWrite) {
    // The folder is made first, world-writable, so forUser finds an existing folder it must refuse
    // instead of creating its own.
    const auto folder = m_base / ("velkor-" + std::to_string(getuid()));
    std::filesystem::create_directory(folder);
    chmod(folder.c_str(), 0777);
    EXPECT_THROW(WorkFolder::forUser(), Error);
}

TEST(WorkFolder, RemovesOnlyTheGsiFilesOfAnEarlierRun) {
    test::TemporaryFolder base;
    const WorkFolder folder(base.path());
    // Every work-folder file is written, plus an unrelated other.gsi beside them, so the test can
    // check what the removal spares.
    for (const auto& file : folder.files())
        test::writeBytes(file, "x");
    test::writeBytes(base / "other.gsi", "x");
    folder.removeGsiFiles();
    for (const auto& file : {folder.alignmentGsi(), folder.profileGsi(), folder.templateGsi()})
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    for (const auto& file : {folder.reportCopy(), folder.workFile(), folder.crossSectionCopy(), base / "other.gsi"})
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

} // namespace
} // namespace velkor
