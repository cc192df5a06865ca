/*
 * Provides folder locks that are counted within the process. FileLock::forFolder looks up the
 * folder's normalised path in a shared map under a mutex, and only the first holder in the process
 * takes the operating-system lock; later holders just raise the count. The destructor counts down
 * and releases the system lock when the last holder goes. On Windows the lock is an unshared,
 * delete-on-close file in the folder, retried every 100 ms; elsewhere it is flock on the folder's
 * own descriptor, waited on in the kernel. folderIsFree makes one non-waiting attempt and does not
 * touch the map.
 */
#include "platform/FileLock.h"

#include "platform/Error.h"
#include "platform/Files.h"

#include <cerrno>
#include <iostream>
#include <map>
#include <mutex>

#ifdef _WIN32
#include <chrono>
#include <fcntl.h>
#include <io.h>
#include <thread>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace velkor {

namespace {

Error lockError(const std::filesystem::path& folder, int error) {
    // ENOENT and ENOTDIR mean the folder is missing and get the short message. Any other errno is
    // shown with its Turkish system text.
    Error e(error == ENOENT || error == ENOTDIR ? "Klasör yok: " + utf8Of(folder)
                                                : "Klasör kilitlenemedi \"" + utf8Of(folder) + "\": " +
                                                      systemErrorText(error));
    e.setFile(folder);
    return e;
}

void sayWaiting(const std::filesystem::path& folder) {
    std::cerr << "velkor-convert: başka bir dönüşüm " << utf8Of(folder) << " klasöründe çalışıyor; bitmesi bekleniyor\n";
}

// The folders this process holds: how many locks hold each, and the lock itself.
struct HeldFolder {
    int count = 0;
    int fd = -1;
};
struct HeldFolders {
    std::mutex mutex;
    std::map<std::string, HeldFolder> folders;
};

HeldFolders& heldFolders() {
    static HeldFolders held;
    return held;
}

// Different spellings of one folder, such as "a/../b" and "b", map to one key, so the process
// shares its own lock rather than waiting on itself. When normalising fails, the path as given
// becomes the key.
std::string folderKey(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(folder, error);
    return utf8Of(error ? folder : absolute);
}

#ifdef _WIN32

std::filesystem::path lockFileIn(const std::filesystem::path& folder) { return folder / ".velkor.lock"; }

// The lock is an open handle that nobody else may share, tried again every 100 ms while another run
// holds it; -1 when `wait` is false and it is held.
int lockFolder(const std::filesystem::path& folder, bool wait) {
    bool said = false;
    for (;;) {
        const HANDLE handle = ::CreateFileW(lockFileIn(folder).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                            nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            // The handle is turned into a C descriptor so that both platforms keep an int and
            // release it the same way.
            const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), 0);
            if (fd < 0)
                ::CloseHandle(handle);
            return fd;
        }
        const DWORD error = ::GetLastError();
        // Only a sharing violation means another run holds the lock. A missing file or path maps
        // to ENOENT so that lockError gives the short message, and every other error maps to
        // EACCES.
        if (error != ERROR_SHARING_VIOLATION)
            throw lockError(folder, error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES);
        if (!wait)
            return -1;
        if (!said)
            sayWaiting(folder);
        said = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void unlockFolder(int fd) { ::_close(fd); }

#else

// The lock is flock on the folder itself; -1 when `wait` is false and it is held.
int lockFolder(const std::filesystem::path& folder, bool wait) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw lockError(folder, errno);
    // A non-blocking attempt comes first, so the waiting message is printed only when another run
    // actually holds the lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    const int error = errno;
    if (error != EWOULDBLOCK || !wait) {
        ::close(fd);
        if (error == EWOULDBLOCK)
            return -1;
        throw lockError(folder, error);
    }
    sayWaiting(folder);
    // A blocking wait that a signal interrupts is retried; any other failure closes the descriptor
    // before throwing.
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) {
            const int failed = errno;
            ::close(fd);
            throw lockError(folder, failed);
        }
    return fd;
}

void unlockFolder(int fd) { ::close(fd); }

#endif

} // namespace

FileLock FileLock::forFolder(const std::filesystem::path& folder) {
    FileLock lock;
    const std::string key = folderKey(folder);
    HeldFolders& held = heldFolders();
    {
        const std::lock_guard<std::mutex> guard(held.mutex);
        const auto found = held.folders.find(key);
        if (found != held.folders.end()) {
            ++found->second.count;
            lock.m_key = key;
            return lock;
        }
    }
    // The system lock is taken outside the mutex because it may wait for another run, and while it
    // waited it would block every other thread's lookups and releases.
    const int fd = lockFolder(folder, true);
    const std::lock_guard<std::mutex> guard(held.mutex);
    held.folders[key] = {1, fd};
    lock.m_key = key;
    return lock;
}

FileLock::FileLock(FileLock&& other) noexcept : m_key(std::move(other.m_key)) { other.m_key.clear(); }

FileLock::~FileLock() {
    // An object that was moved from has an empty key and holds nothing.
    if (m_key.empty())
        return;
    HeldFolders& held = heldFolders();
    const std::lock_guard<std::mutex> guard(held.mutex);
    const auto found = held.folders.find(m_key);
    if (found != held.folders.end() && --found->second.count == 0) {
        unlockFolder(found->second.fd);
        held.folders.erase(found);
    }
}

bool folderIsFree(const std::filesystem::path& folder) {
    try {
        // With wait false, -1 means another run holds the lock. A thrown Error, such as a missing
        // folder or no access, also counts as not free.
        const int fd = lockFolder(folder, false);
        if (fd < 0)
            return false;
        unlockFolder(fd);
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace velkor
