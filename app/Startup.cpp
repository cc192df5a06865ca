#include "app/Startup.h"

#include "app/ApplicationMessages.h"
#include "app/InstanceLock.h"
#include "app/MessageSink.h"
#include "app/TForm1.h"
#include "common/TextFields.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>

#include <clocale>

namespace velkor {

void fixNumberFormat() {
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
}

bool checkSingleInstance(MessageSink& messages, const std::filesystem::path& lockFile) {
    switch (acquireInstanceLock(lockFile)) {
    case InstanceLockResult::Acquired:
        return true;
    case InstanceLockResult::AlreadyRunning:
        messages.showMessage(nullptr, MessageIcon::Warning, QStringLiteral("Velkor"),
                             QStringLiteral("Program running!"));
        return false;
    case InstanceLockResult::Failed:
        break;
    }
    messages.showMessage(nullptr, MessageIcon::Error, QStringLiteral("Velkor"),
                         QStringLiteral("Error memory allocation."));
    return false;
}

int runVelkor(QApplication& application, FileChooser& files, MessageSink& messages) {
    // QApplication has just taken LC_NUMERIC from the environment.
    fixNumberFormat();

    std::filesystem::path tempPath;
    try {
        tempPath = tempFolder();
    } catch (const std::exception& error) {
        showError(messages, nullptr, error);
        return 1;
    }
    if (!checkSingleInstance(messages, tempPath / kInstanceName))
        return 1;

    TForm1 form(files, messages, tempPath);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    form.show();
    form.activateWindow();
    form.FormActivate(); // in case the window manager does not activate the window

    return application.exec();
}

} // namespace velkor
