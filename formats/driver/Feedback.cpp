/*
 * Keeps a run's warnings under a mutex so any thread may add or read them, and makes each progress
 * report a point where a cancelled run throws CancelledError.
 */
#include "formats/driver/Feedback.h"

#include "platform/Error.h"

namespace velkor {

void Feedback::progress(RunStep step, int percent) {
    checkCancelled();
    showProgress(step, percent);
}

void Feedback::warning(const std::string& text) {
    const std::lock_guard lock(m_mutex);
    m_warnings.push_back(text);
}

std::vector<std::string> Feedback::warnings() const {
    const std::lock_guard lock(m_mutex);
    return m_warnings;
}

void Feedback::checkCancelled() const {
    if (m_cancelled)
        throw CancelledError();
}

void Feedback::showProgress(RunStep, int) {}

} // namespace velkor
