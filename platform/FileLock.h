#pragma once

#include "platform/SignalCleanup.h"

#include <filesystem>
#include <memory>

namespace velkor {

// An exclusive lock held for the life of the object, so that two runs never write the same result or
// work in the same folder at once. A second run waits for the first to finish.
class FileLock {
public:
    // Locks the name of an output file through a lock file beside it (".NAME.lock", removed again).
    static FileLock forOutput(const std::filesystem::path& output);
    // Locks a folder itself.
    static FileLock forFolder(const std::filesystem::path& folder);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    ~FileLock();

private:
    FileLock() = default;

    int m_fd = -1;
    std::filesystem::path m_lockFile; // removed on release; empty for a folder
    std::unique_ptr<RemoveOnSignal> m_removeOnSignal;
};

} // namespace velkor
