// Drives the window as a person does through the conversion of the example road with a terrain model
// of side x side points (default 1000: 1,000,000 points, 1,996,002 triangles): the report dialog, the
// conversion, the document, plan, profile and findings shown and painted. Reports the longest time its
// event loop was blocked meanwhile, how long the first Ctrl+End in the document takes until it is
// painted, and the memory the process holds while the document is shown. On the platform
// QT_QPA_PLATFORM names (bench/window-run.sh runs it on a real X display under Xvfb), offscreen
// without one.
// Usage: bench_window [SIDE]

#include "tools/GridDrawing.h"
#include "app/FakeServices.h"
#include "app/DocumentView.h"
#include "app/MainWindow.h"
#include "app/RoadViews.h"
#include "app/ReportDialog.h"
#include "views/PictureDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double statusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(key + ":"))
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int side = argc > 1 ? std::stoi(argv[1]) : 1000;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "velkor_bench_window";
    std::filesystem::create_directories(folder / "work");
    const auto drawing = folder / ("grid" + std::to_string(side) + ".ncz");
    if (!std::filesystem::exists(drawing))
        velkor::bench::writeGridDrawing(drawing, side);

    velkor::test::FakeFileChooser files;
    velkor::test::FakeMessageSink messages;
    files.openAnswers = {QString::fromStdString(drawing.string())};
    velkor::MainWindow window(velkor::registryWithPictures(), files, messages, velkor::WorkFolder(folder / "work"));
    window.show();
    window.firstActivation();
    const double before = statusMegabytes("VmRSS");

    // The event loop's heartbeat: the longest gap between two ticks is the longest block.
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });

    velkor::test::onModal<velkor::ReportDialog>([](velkor::ReportDialog* dialog) {
        dialog->acceptFile(QStringLiteral(VELKOR_EXAMPLES "/road-horizontal.cks"));
        dialog->acceptFile(QStringLiteral(VELKOR_EXAMPLES "/road-vertical.cks"));
        dialog->findChild<QCheckBox*>(QStringLiteral("terrain"))->setChecked(true);
        dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    QElapsedTimer total;
    total.start();
    window.openFiles();
    clock.start();
    heartbeat.start(5);
    window.waitUntilIdle();
    // A few more turns of the loop: the view draws the document's first page, and every tab beside it
    // is painted once.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    for (QWidget* view : window.roadViews()->findChildren<QWidget*>())
        view->grab();
    heartbeat.stop();

    // The end of the document, as a person jumps there: the key, then the painted view.
    velkor::DocumentView* view = window.documentView();
    view->setFocus();
    QElapsedTimer toEnd;
    toEnd.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(view, &press);
    QApplication::sendEvent(view, &release);
    view->viewport()->repaint();
    const qint64 endMs = toEnd.elapsed();

    if (!messages.messages.empty()) {
        std::cerr << "conversion failed: " << messages.messages.front().text << "\n";
        return 1;
    }
    const double documentMb = static_cast<double>(window.document().size()) / (1024.0 * 1024.0);
    const double showing = statusMegabytes("VmRSS") - before;
    std::cout << "points                 " << side * side << "\n"
              << "conversion, seconds    " << static_cast<double>(total.elapsed()) / 1000.0 << "\n"
              << "longest block, ms      " << longest << "\n"
              << "Ctrl+End painted, ms   " << endMs << "\n"
              << "document, MB           " << documentMb << "\n"
              << "held while shown, MB   " << showing << " (" << showing / documentMb << " x the document)\n"
              << "peak resident, MB      " << statusMegabytes("VmHWM") << "\n";
    std::filesystem::remove_all(folder / "work");
    return longest <= 200 && endMs <= 200 && showing <= 4 * documentMb ? 0 : 1;
}
