#pragma once

#include <filesystem>

namespace velkor {

enum class InstanceLockResult { Acquired, AlreadyRunning, Failed };

// Takes the program's single-instance lock: an exclusive flock on `lockFile`, created owner-only if
// missing and held until the process ends. The kernel drops it with the process, also when the process
// is killed. Another holder gives AlreadyRunning; a file that cannot be opened or locked gives Failed.
// Uses only system calls, so it may run in a freshly forked child. On Windows the lock is instead the
// named file mapping "VelkorCMap", and `lockFile` is not used.
InstanceLockResult acquireInstanceLock(const std::filesystem::path& lockFile);

} // namespace velkor
