/*
 * Starts the program: number formatting is made independent of the locale, Qt's Turkish texts are
 * loaded, and the user's work folder is found. The single-instance lock in that folder is taken
 * before the main window is built. When another copy holds it, the command-line files are handed
 * to that copy through the work folder and this copy exits with 1. Files given on the command line
 * open only after the event loop has started, by a queued call.
 */
#include "app/Startup.h"

#include "app/ApplicationMessages.h"
#include "app/HandOver.h"
#include "app/InstanceLock.h"
#include "app/MessageSink.h"
#include "app/MainWindow.h"
#include "platform/WorkFolder.h"
#include "views/PictureDriver.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include <clocale>
#include <optional>

namespace velkor {

void fixNumberFormat() {
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
}

bool checkSingleInstance(MessageSink& messages, const std::filesystem::path& lockFile, const QStringList& files) {
    switch (acquireInstanceLock(lockFile)) {
    case InstanceLockResult::Acquired:
        return true;
    case InstanceLockResult::AlreadyRunning:
        // The lock file's folder is the work folder, the same one the running copy's
        // HandOverWatcher is built on.
        handOverFiles(lockFile.parent_path(), files);
        messages.showMessage(nullptr, MessageIcon::Warning, QStringLiteral("Velkor"),
                             QStringLiteral("Program running!"));
        return false;
    case InstanceLockResult::Failed:
        break;
    }
    // Reached only through the Failed case, which breaks out of the switch.
    messages.showMessage(nullptr, MessageIcon::Error, QStringLiteral("Velkor"),
                         QStringLiteral("Error memory allocation."));
    return false;
}

void loadTurkishTranslations(QApplication& application) {
    // The translator is parented to the application, so it lives as long as the application; when
    // the catalogue does not load, it is simply not installed.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_tr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

int runVelkor(QApplication& application, FileChooser& files, MessageSink& messages) {
    // QApplication has just taken LC_NUMERIC from the environment.
    fixNumberFormat();
    loadTurkishTranslations(application);
    QGuiApplication::setDesktopFileName(QStringLiteral("velkor"));

    std::optional<WorkFolder> folder;
    try {
        // Without a work folder there is neither a lock nor a place for work files, so the error
        // is shown and the program ends with 1.
        folder = WorkFolder::forUser();
    } catch (const std::exception& error) {
        showError(messages, nullptr, error);
        return 1;
    }
    QStringList given;
    // The first argument is the program itself; the rest are made absolute against this process's
    // working directory before they can be handed to another copy.
    for (const QString& argument : application.arguments().mid(1))
        given << QFileInfo(argument).absoluteFilePath();
    if (!checkSingleInstance(messages, folder->path() / kInstanceName, given))
        return 1;

    MainWindow window(registryWithPictures(), files, messages, *folder);
    HandOverWatcher handOvers(folder->path());
    QObject::connect(&handOvers, &HandOverWatcher::handedOver, &window, &MainWindow::takeHandedOver);
    window.placeOnScreen();
    window.show();
    window.activateWindow();
    window.firstActivation(); // in case the window manager does not activate the window

    if (!given.isEmpty())
        QMetaObject::invokeMethod(&window, [&window, given] { window.openFiles(given); }, Qt::QueuedConnection);
    return application.exec();
}

} // namespace velkor
