#pragma once

#include <filesystem>
#include <string>

namespace velkor {

// An exclusive lock on a folder, held for the life of the object, so that two runs never write into
// one folder or work in one work folder at once. A second run waits for the first to finish, saying
// so on standard error. A lock goes with the process that holds it, also when it is killed: nothing is
// left to remove.
class FileLock {
public:
    // Locks a folder: on Linux the folder itself, on Windows a lock file ".velkor.lock" in it, removed
    // when it is closed. A folder this process holds already is not locked again. Throws Error naming
    // the folder when it does not exist or cannot be locked.
    static FileLock forFolder(const std::filesystem::path& folder);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    ~FileLock();

private:
    FileLock() = default;

    std::string m_key; // the folder's absolute path, while this object holds it
};

// Tries once to lock a folder that another run may hold; true when it was free (the lock is let go
// again at once). For telling the leftovers of a killed run from those of a running one.
bool folderIsFree(const std::filesystem::path& folder);

} // namespace velkor
