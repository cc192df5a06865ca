#include "app/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velkor {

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

} // namespace velkor
