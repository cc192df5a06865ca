#pragma once

#include <filesystem>

namespace velkor {

// Files and folders that must not outlive a run stopped by SIGINT or SIGTERM. While an object of this
// type lives, its path is removed by the signal handler that installSignalCleanup() sets up.
class RemoveOnSignal {
public:
    enum class Kind { File, WorkFolder };

    // A work folder is removed with the work files it may hold (tmp.cks, tmp.gec, tmp.kse, aln.gsi,
    // prf.gsi, crs.gsi).
    explicit RemoveOnSignal(const std::filesystem::path& path, Kind kind = Kind::File);
    ~RemoveOnSignal();
    RemoveOnSignal(const RemoveOnSignal&) = delete;
    RemoveOnSignal& operator=(const RemoveOnSignal&) = delete;

private:
    int m_slot = -1;
};

// On SIGINT or SIGTERM: removes every registered path and ends the process with 128 + the signal's
// number (130, 143). A write beyond the file-size limit fails with an error instead of a SIGXFSZ.
void installSignalCleanup();

} // namespace velkor
