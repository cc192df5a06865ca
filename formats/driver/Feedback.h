#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace velkor {

// The long steps of a run, for progress displays.
enum class RunStep { ReadingTerrain, MatchingTerrain, WritingDocument, Saving };

// What a run tells while it goes and how it is stopped: progress of its long steps, warnings the user
// should read, and the user's İptal. The window and the command line show them; a run never asks its
// caller anything.
class Feedback {
public:
    virtual ~Feedback() = default;

    // Progress of a long step in percent (-1: not known). Throws CancelledError once the run was
    // cancelled, so it stops at its next step.
    void progress(RunStep step, int percent);

    // Something the user should know; the result is still good (UTF-8).
    void warning(const std::string& text);
    std::vector<std::string> warnings() const;

    // From any thread: the run stops at its next step.
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }
    // Throws CancelledError once the run was cancelled.
    void checkCancelled() const;

protected:
    // How a front end shows progress; called on the thread of the run.
    virtual void showProgress(RunStep step, int percent);

private:
    std::atomic<bool> m_cancelled{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_warnings;
};

} // namespace velkor
