/*
 * Runs one job on its own std::thread and hands the outcome back to the GUI thread: the thread
 * keeps any exception, then queues finish() on this object, which joins the thread and calls done
 * with that exception.
 */
#include "app/BackgroundWork.h"

#include "platform/Error.h"

#include <QCoreApplication>

namespace velkor {

BackgroundWork::BackgroundWork(QObject* parent) : QObject(parent) {}

BackgroundWork::~BackgroundWork() {
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

bool BackgroundWork::start(std::function<void(BackgroundWork&)> work, std::function<void(std::exception_ptr)> done) {
    // A set m_done means the last job's done has not run yet, even while its thread is still
    // unjoined.
    if (m_thread.joinable() || m_done)
        return false;
    m_cancelled = false;
    m_error = nullptr;
    m_done = std::move(done);
    m_thread = std::thread([this, work = std::move(work)] {
        try {
            work(*this);
        } catch (...) {
            m_error = std::current_exception();
        }
        QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
    });
    return true;
}

void BackgroundWork::finish() {
    if (m_thread.joinable())
        m_thread.join();
    // done is cleared before it is called, so done itself may start the next job.
    const auto done = std::exchange(m_done, {});
    if (done)
        done(std::exchange(m_error, nullptr));
}

void BackgroundWork::progress(const QString& text, int percent) {
    if (m_cancelled)
        throw CancelledError();
    emit progressChanged(text, percent);
}

void BackgroundWork::wait() {
    while (m_done || m_thread.joinable())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace velkor
