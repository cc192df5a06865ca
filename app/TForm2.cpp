/*
 * Reads the terrain model of a chosen drawing, showing the triangle-matching progress as a
 * percentage in the caption and keeping the window painted during a long read.
 */
#include "app/TForm2.h"

#include "app/BusyCursor.h"
#include "app/Paths.h"

#include <QApplication>
#include <QShowEvent>

namespace velkor {

TForm2::TForm2(FileChooser& files, MessageSink& messages, QWidget* parent)
    : DrawingDialog(QStringLiteral("Model Oku"), QSize(277, 43), files, messages, parent) {}

void TForm2::showEvent(QShowEvent* event) {
    // Set on every showing, because a read leaves the progress text in the caption.
    setWindowTitle(QStringLiteral("NetCAD Model Oku"));
    DrawingDialog::showEvent(event);
}

void TForm2::ReadBtnClick() {
    const QString chosen = chooseDrawing();
    if (chosen.isEmpty())
        return;
    m_model = {};
    BusyCursor busy;
    // Set to -1 so that the first progress call, even at 0 %, repaints the caption.
    m_shownPercent = -1;
    m_model = readTerrainModel(
        toPath(chosen), [this](int percent) { showProgress(percent); },
        [](std::uint64_t, std::uint64_t) {
            // Only events other than user input are processed, so the window repaints but no click
            // can start a second read meanwhile.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
}

// The caption counts the matching up; it is repainted only when the number changes.
void TForm2::showProgress(int percent) {
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    setWindowTitle(QString::fromUtf8("Eşleştiriliyor %") + QString::number(percent));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace velkor
