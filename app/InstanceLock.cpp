#include "app/InstanceLock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace velkor {

#ifdef _WIN32

// Windows: the named shared memory "VelkorCMap" of 32 bytes, backed by the paging file; `lockFile` is
// not used. The handle is never closed, so the object lives until the process ends.
InstanceLockResult acquireInstanceLock(const std::filesystem::path&) {
    const HANDLE mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 32, "VelkorCMap");
    if (!mapping)
        return InstanceLockResult::Failed;
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mapping);
        return InstanceLockResult::AlreadyRunning;
    }
    return InstanceLockResult::Acquired;
}

#else

InstanceLockResult acquireInstanceLock(const std::filesystem::path& lockFile) {
    // The descriptor is left open on success: closing it would release the lock.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return InstanceLockResult::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return InstanceLockResult::Acquired;
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? InstanceLockResult::AlreadyRunning : InstanceLockResult::Failed;
}

#endif

} // namespace velkor
