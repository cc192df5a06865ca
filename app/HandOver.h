#pragma once

#include <QObject>
#include <QStringList>

#include <filesystem>

class QFileSystemWatcher;

namespace velkor {

// What a second start of the program hands to the copy that runs: the files it was given (none: just
// come to the front), as a small file of its own in the work folder ("VelkorCMap.open.*", one UTF-8
// path per line), which the running copy reads and removes.
void handOverFiles(const std::filesystem::path& folder, const QStringList& files);

// Watches the work folder for what a second start handed over; each hand-over is read once.
class HandOverWatcher : public QObject {
    Q_OBJECT
public:
    HandOverWatcher(const std::filesystem::path& folder, QObject* parent = nullptr);

signals:
    void handedOver(const QStringList& files);

private:
    void collect();

    std::filesystem::path m_folder;
    QFileSystemWatcher* m_watcher;
};

} // namespace velkor
