#include "platform/SignalCleanup.h"

#include "platform/Files.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace velkor {

namespace {

// The handler may only use async-signal-safe calls, so paths live in fixed slots.
constexpr int kSlots = 64;
constexpr std::size_t kPathRoom = 4096;

enum class SlotState { Free, Claimed, File, WorkFolder };

struct Slot {
    std::atomic<SlotState> state{SlotState::Free};
    char path[kPathRoom] = {};
};

std::array<Slot, kSlots> g_slots;

constexpr const char* kWorkFileNames[] = {"tmp.cks", "tmp.gec", "tmp.kse", "aln.gsi", "prf.gsi", "crs.gsi"};

#ifndef _WIN32
void removeAll(int signal) {
    for (Slot& slot : g_slots) {
        const SlotState state = slot.state.load();
        if (state == SlotState::File) {
            ::unlink(slot.path);
        } else if (state == SlotState::WorkFolder) {
            char file[kPathRoom + 16];
            for (const char* name : kWorkFileNames) {
                const std::size_t length = std::strlen(slot.path);
                std::memcpy(file, slot.path, length);
                file[length] = '/';
                std::memcpy(file + length + 1, name, std::strlen(name) + 1);
                ::unlink(file);
            }
            ::rmdir(slot.path);
        }
    }
    _exit(128 + signal);
}

// The signals that stop a run: Ctrl+C, kill, a closed terminal, a closed pipe.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

sigset_t stopSignals() {
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : kStopSignals)
        sigaddset(&stops, signal);
    return stops;
}
#endif

} // namespace

#ifndef _WIN32
SignalsHeld::SignalsHeld() {
    const sigset_t stops = stopSignals();
    sigprocmask(SIG_BLOCK, &stops, &m_before);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &m_before, nullptr); }
#else
// Windows has no stop signals to hold: a console's Ctrl+C ends the process without clean-up.
SignalsHeld::SignalsHeld() = default;
SignalsHeld::~SignalsHeld() = default;
#endif

RemoveOnSignal::RemoveOnSignal(const std::filesystem::path& path, Kind kind) {
    const std::string text = utf8Of(path);
    if (text.size() >= kPathRoom)
        return;
    for (int i = 0; i < kSlots; ++i) {
        SlotState expected = SlotState::Free;
        if (g_slots[i].state.compare_exchange_strong(expected, SlotState::Claimed)) {
            std::memcpy(g_slots[i].path, text.c_str(), text.size() + 1);
            g_slots[i].state.store(kind == Kind::File ? SlotState::File : SlotState::WorkFolder);
            m_slot = i;
            return;
        }
    }
}

RemoveOnSignal::~RemoveOnSignal() {
    if (m_slot >= 0)
        g_slots[m_slot].state.store(SlotState::Free);
}

void ignoreClosedPipes() {
#ifndef _WIN32
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

void installSignalCleanup() {
#ifndef _WIN32
    struct sigaction action {};
    action.sa_handler = removeAll;
    action.sa_mask = stopSignals();
    for (const int signal : kStopSignals)
        sigaction(signal, &action, nullptr);
    // A file that outgrows the size limit fails its write (EFBIG), which the run reports, instead of
    // killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace velkor
