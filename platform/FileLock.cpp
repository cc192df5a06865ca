#include "platform/FileLock.h"

#include "platform/Error.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>

#ifdef _WIN32
#include <chrono>
#include <fcntl.h>
#include <io.h>
#include <thread>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velkor {

namespace {

Error lockError(const std::filesystem::path& path, int error) {
    Error e("Kilit alınamadı \"" + path.string() + "\": " + systemErrorText(error));
    e.setFile(path);
    return e;
}

void sayWaiting(const std::filesystem::path& what) {
    std::cerr << "velkor-convert: başka bir dönüşüm " << what.string() << " üzerinde çalışıyor; bitmesi bekleniyor\n";
}

} // namespace

#ifdef _WIN32

namespace {

// Windows: the lock is an open handle that nobody else may share, taken again every 100 ms while
// another run holds it. A lock file goes away with the handle that holds it, also when the process is
// killed.
int openExclusive(const std::filesystem::path& path, const std::filesystem::path& what, bool isFolder) {
    bool said = false;
    for (;;) {
        const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | (isFolder ? 0 : GENERIC_WRITE | DELETE), 0,
                                            nullptr, isFolder ? OPEN_EXISTING : OPEN_ALWAYS,
                                            isFolder ? FILE_FLAG_BACKUP_SEMANTICS
                                                     : FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                            nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), 0);
            if (fd < 0)
                ::CloseHandle(handle);
            return fd;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_SHARING_VIOLATION)
            throw lockError(path, error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES);
        if (!said)
            sayWaiting(what);
        said = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace

FileLock FileLock::forOutput(const std::filesystem::path& output) {
    const std::filesystem::path folder = output.has_parent_path() ? output.parent_path() : ".";
    FileLock lock;
    lock.m_fd = openExclusive(folder / ("." + output.filename().string() + ".lock"), output, false);
    return lock;
}

FileLock FileLock::forFolder(const std::filesystem::path& folder) {
    FileLock lock;
    lock.m_fd = openExclusive(folder, folder, true);
    return lock;
}

#else

namespace {

// Takes the lock, saying once on standard error that another run holds it.
void lockWaiting(int fd, const std::filesystem::path& what) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return;
    if (errno != EWOULDBLOCK)
        throw lockError(what, errno);
    sayWaiting(what);
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR)
            throw lockError(what, errno);
}

} // namespace

FileLock FileLock::forOutput(const std::filesystem::path& output) {
    const std::filesystem::path folder = output.has_parent_path() ? output.parent_path() : ".";
    const std::filesystem::path lockFile = folder / ("." + output.filename().string() + ".lock");
    // A lock file removed by the run that held it may be replaced by a new one: take the lock again
    // until the file locked is the one under the name.
    for (;;) {
        // A stop between making the lock file and registering it would leave the file behind; the
        // signals wait, except while another run is waited for (its lock file is not ours to remove).
        std::optional<SignalsHeld> signalsHeld(std::in_place);
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            throw lockError(lockFile, errno);
        try {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                signalsHeld.reset();
                lockWaiting(fd, output);
                signalsHeld.emplace();
            }
        } catch (...) {
            ::close(fd);
            throw;
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::lstat(lockFile.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            FileLock lock;
            lock.m_fd = fd;
            lock.m_lockFile = lockFile;
            lock.m_removeOnSignal = std::make_unique<RemoveOnSignal>(lockFile);
            return lock;
        }
        ::close(fd);
    }
}

FileLock FileLock::forFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw lockError(folder, errno);
    try {
        lockWaiting(fd, folder);
    } catch (...) {
        ::close(fd);
        throw;
    }
    FileLock lock;
    lock.m_fd = fd;
    return lock;
}

#endif

FileLock::FileLock(FileLock&& other) noexcept
    : m_fd(other.m_fd), m_lockFile(std::move(other.m_lockFile)), m_removeOnSignal(std::move(other.m_removeOnSignal)) {
    other.m_fd = -1;
    other.m_lockFile.clear();
}

FileLock::~FileLock() {
    if (m_fd < 0)
        return;
#ifdef _WIN32
    ::_close(m_fd);
#else
    if (!m_lockFile.empty())
        ::unlink(m_lockFile.c_str());
    ::close(m_fd);
#endif
}

} // namespace velkor
