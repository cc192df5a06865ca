#pragma once

#include "app/DrawingDialog.h"
#include "drawing/SlopePlanReader.h"

namespace velkor {

// The slope-plan window: "NetCAD oku" reads the axis points and slope polylines of a drawing.
class TFNetcad : public DrawingDialog {
    Q_OBJECT
public:
    TFNetcad(FileChooser& files, MessageSink& messages, QWidget* parent = nullptr);

    // The lists of the last read; they stay until the next read.
    const SlopePlan& plan() const { return m_plan; }

protected:
    void ReadBtnClick() override;

private:
    SlopePlan m_plan;
};

} // namespace velkor
