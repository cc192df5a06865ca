#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace velkor {

// Runs one piece of long work in a worker thread so the window stays responsive. The work reports its
// progress through this object, which reaches the GUI thread. Cancelling makes the next progress
// report throw CancelledError, so the work stops at its next step.
class BackgroundWork : public QObject {
    Q_OBJECT
public:
    explicit BackgroundWork(QObject* parent = nullptr);
    ~BackgroundWork() override; // cancels and waits for the work

    // Starts `work` in a new thread; `done` runs on the GUI thread afterwards with what the work threw
    // (nothing: it completed). Only one piece of work runs at a time: while one runs, or its `done` has
    // not run yet, nothing is started and false returned.
    bool start(std::function<void(BackgroundWork&)> work, std::function<void(std::exception_ptr)> done);

    bool running() const { return m_thread.joinable(); }
    void cancel() { m_cancelled = true; }

    // From the work: shows `text` and a percentage (-1: none). Throws CancelledError once cancelled.
    void progress(const QString& text, int percent = -1);

    // Waits until the work has ended and its `done` has run.
    void wait();

signals:
    void progressChanged(const QString& text, int percent);

private:
    void finish();

    std::thread m_thread;
    std::atomic<bool> m_cancelled{false};
    std::exception_ptr m_error;
    std::function<void(std::exception_ptr)> m_done;
};

} // namespace velkor
