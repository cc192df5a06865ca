#pragma once

#include <filesystem>

#include <signal.h>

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

// Holds SIGINT and SIGTERM back while it lives; one that comes meanwhile is handled when it ends. Making
// a file or folder and registering it for removal happen under one, so a stop never falls between.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
#ifndef _WIN32
    sigset_t m_before;
#endif
};

// On SIGINT or SIGTERM: removes every registered path and ends the process with 128 + the signal's
// number (130, 143). A write beyond the file-size limit fails with an error instead of a SIGXFSZ.
void installSignalCleanup();

} // namespace velkor
