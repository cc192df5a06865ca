#pragma once

#include <filesystem>

#include <signal.h>

namespace velkor {

// Files and folders that must not outlive a run stopped by SIGINT, SIGTERM, SIGHUP or SIGPIPE. While an object of this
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

// Holds the stop signals (SIGINT, SIGTERM, SIGHUP, SIGPIPE) back while it lives; one that comes meanwhile is handled when it ends. Making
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

// On SIGINT, SIGTERM, SIGHUP or SIGPIPE: removes every registered path and ends the process with 128 +
// the signal's number (130, 143, 129, 141). A write beyond the file-size limit fails with an error
// instead of a SIGXFSZ.
void installSignalCleanup();

// From now on a write to a closed pipe fails (EPIPE) instead of ending the process: for what a run
// prints once its result stands.
void ignoreClosedPipes();

} // namespace velkor
