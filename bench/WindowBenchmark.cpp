// Drives the window (offscreen) through the conversion of the example road with a terrain model of
// side x side points (default 1000: 1,000,000 points, 1,996,002 triangles), and reports the longest
// time its event loop was blocked and the memory the process holds while the document is shown.
// Usage: bench_window [SIDE]

#include "tools/GridDrawing.h"
#include "app/FakeServices.h"
#include "app/MainWindow.h"
#include "app/ReportDialog.h"
#include "views/PictureDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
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
    // A few more turns of the loop: the view draws the document's first page.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    heartbeat.stop();

    if (!messages.messages.empty()) {
        std::cerr << "conversion failed: " << messages.messages.front().text << "\n";
        return 1;
    }
    const double documentMb = static_cast<double>(window.document().size()) / (1024.0 * 1024.0);
    const double showing = statusMegabytes("VmRSS") - before;
    std::cout << "points                 " << side * side << "\n"
              << "conversion, seconds    " << static_cast<double>(total.elapsed()) / 1000.0 << "\n"
              << "longest block, ms      " << longest << "\n"
              << "document, MB           " << documentMb << "\n"
              << "held while shown, MB   " << showing << " (" << showing / documentMb << " x the document)\n"
              << "peak resident, MB      " << statusMegabytes("VmHWM") << "\n";
    std::filesystem::remove_all(folder / "work");
    return longest <= 200 && showing <= 4 * documentMb ? 0 : 1;
}
