#include "app/HandOver.h"

#include "app/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QCoreApplication>

namespace velkor {

namespace {

const QString kPrefix = QStringLiteral("VelkorCMap.open.");

} // namespace

void handOverFiles(const std::filesystem::path& folder, const QStringList& files) {
    // Written whole under a name the watcher skips, then renamed: it never reads half a list.
    const QDir target(fromPath(folder));
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QFile file(target.filePath(QStringLiteral("VelkorCMap.writing.") + pid));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(files.join(QLatin1Char('\n')).toUtf8());
    file.close();
    QFile::remove(target.filePath(kPrefix + pid));
    file.rename(target.filePath(kPrefix + pid));
}

HandOverWatcher::HandOverWatcher(const std::filesystem::path& folder, QObject* parent)
    : QObject(parent), m_folder(folder), m_watcher(new QFileSystemWatcher(this)) {
    m_watcher->addPath(fromPath(folder));
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { collect(); });
    // What a second start left before this copy watched is collected once the event loop runs, when
    // handedOver is connected.
    QMetaObject::invokeMethod(this, [this] { collect(); }, Qt::QueuedConnection);
}

void HandOverWatcher::collect() {
    const QDir folder(fromPath(m_folder));
    for (const QString& name : folder.entryList({kPrefix + QStringLiteral("*")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        file.remove();
        emit handedOver(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }
}

} // namespace velkor
