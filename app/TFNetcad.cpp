/*
 * Reads the slope plan of a chosen drawing and keeps it for the conversion.
 */
#include "app/TFNetcad.h"

#include "app/BusyCursor.h"
#include "app/Paths.h"

namespace velkor {

TFNetcad::TFNetcad(FileChooser& files, MessageSink& messages, QWidget* parent)
    : DrawingDialog(QString::fromUtf8("Şevli Plan"), QSize(263, 39), files, messages, parent) {}

void TFNetcad::ReadBtnClick() {
    const QString chosen = chooseDrawing();
    if (chosen.isEmpty())
        return;
    // Cleared first, so a read that throws leaves an empty plan rather than the previous one.
    m_plan = {};
    BusyCursor busy;
    m_plan = readSlopePlan(toPath(chosen));
}

} // namespace velkor
