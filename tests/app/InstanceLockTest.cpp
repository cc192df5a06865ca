/*
 * Tests the single-instance guard. checkSingleInstance takes a lock file in a temporary folder,
 * and a second call on the same path is refused with a warning that FakeMessageSink records. A
 * refused start can pass file paths, and a HandOverWatcher on the lock's folder reports them
 * through its handedOver signal, even when they were handed over before the watcher existed. Other
 * tests cover a lock whose folder does not exist, and a lock held by a forked child process that
 * is then killed.
 */
#include "app/HandOver.h"
#include "app/InstanceLock.h"
#include "FakeServices.h"
#include "app/Startup.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace velkor {
namespace {

using test::FakeMessageSink;

// The lock path every test uses is kInstanceName inside the test's own temporary folder, so each
// test has a lock of its own, and QTemporaryDir removes it when the folder goes out of scope.
std::filesystem::path lockIn(const QTemporaryDir& folder) {
    return std::filesystem::path(folder.path().toStdString()) / kInstanceName;
}

TEST(CheckSingleInstance, RefusesASecondCopyWithAWarning) {
    QTemporaryDir folder;
    FakeMessageSink first;
    // ASSERT, not EXPECT: if the first lock fails, judging the second call would mean nothing, so
    // the test stops here.
    ASSERT_TRUE(checkSingleInstance(first, lockIn(folder)));
    EXPECT_TRUE(first.messages.empty());

    FakeMessageSink second;
    EXPECT_FALSE(checkSingleInstance(second, lockIn(folder)));
    ASSERT_EQ(second.messages.size(), 1u);
    EXPECT_EQ(second.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(second.messages[0].caption, "Velkor");
    EXPECT_EQ(second.messages[0].text, "Program running!");
}

// A second start hands its files to the copy that runs, which reads each hand-over once.
TEST(CheckSingleInstance, ASecondStartHandsItsFilesToTheCopyThatRuns) {
    QTemporaryDir folder;
    FakeMessageSink first;
    ASSERT_TRUE(checkSingleInstance(first, lockIn(folder)));
    // The watcher is built after the lock is taken, as a running copy would build it. The second
    // start's two paths must arrive within five seconds as one list, in the order they were given,
    // non-ASCII name included.
    HandOverWatcher watcher(folder.path().toStdString());
    std::vector<QStringList> received;
    QObject::connect(&watcher, &HandOverWatcher::handedOver, [&](const QStringList& files) { received.push_back(files); });

    FakeMessageSink second;
    EXPECT_FALSE(checkSingleInstance(second, lockIn(folder), {QStringLiteral("/yol/Güzergah.cks"), QStringLiteral("/yol/b.ncz")}));
    ASSERT_EQ(second.messages.size(), 1u);
    EXPECT_EQ(second.messages[0].text, "Program running!");
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 5000));
    EXPECT_EQ(received[0], (QStringList{QStringLiteral("/yol/Güzergah.cks"), QStringLiteral("/yol/b.ncz")}));
    // Once the hand-over is read, no hand-over file matching the pattern may remain in the folder,
    // so the same files cannot be reported a second time.
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("VelkorCMap.open.*")}, QDir::Files).isEmpty());
}

// Files handed over while the first copy was still starting reach it once it listens.
TEST(CheckSingleInstance, AHandOverBeforeTheWatcherStartsIsNotLost) {
    QTemporaryDir folder;
    // The hand-over is written before any watcher exists; the watcher built afterwards must still
    // report it once.
    handOverFiles(folder.path().toStdString(), {QStringLiteral("/yol/erken.cks")});
    HandOverWatcher watcher(folder.path().toStdString());
    std::vector<QStringList> received;
    QObject::connect(&watcher, &HandOverWatcher::handedOver, [&](const QStringList& files) { received.push_back(files); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 5000));
    EXPECT_EQ(received[0], QStringList{QStringLiteral("/yol/erken.cks")});
}

TEST(CheckSingleInstance, ALockThatCannotBeCreatedIsAnAllocationError) {
    QTemporaryDir folder;
    FakeMessageSink sink;
    // The lock's parent folder does not exist, so the lock cannot be created. The start is refused
    // with an error box, not with the warning a second copy gets.
    EXPECT_FALSE(checkSingleInstance(sink, lockIn(folder) / "missing-folder" / kInstanceName));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(sink.messages[0].caption, "Velkor");
    EXPECT_EQ(sink.messages[0].text, "Error memory allocation.");
}

TEST(AcquireInstanceLock, VanishesWhenItsHolderIsKilled) {
    QTemporaryDir folder;
    const std::filesystem::path lock = lockIn(folder);
    // The pipe lets the child report whether it got the lock. The parent's read blocks until then,
    // so the parent's own attempt cannot run before the child's.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls from here: the child takes the lock, reports and waits to be killed.
        const char held = acquireInstanceLock(lock) == InstanceLockResult::Acquired ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        for (;;)
            pause();
    }
    char held = 0;
    // Exactly one byte is expected: 'y' if the child acquired the lock, 'n' otherwise.
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(acquireInstanceLock(lock), InstanceLockResult::AlreadyRunning);

    // SIGKILL ends the child without running any of its own clean-up. waitpid makes sure it is
    // gone before the last attempt, which must then acquire the lock the dead process held.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(acquireInstanceLock(lock), InstanceLockResult::Acquired);
}

} // namespace
} // namespace velkor
