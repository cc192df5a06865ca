#pragma once

#include "app/DrawingDialog.h"
#include "drawing/TerrainReader.h"

namespace velkor {

// The terrain model window: "NetCAD oku" reads the points and triangles of a drawing into the model
// and matches the triangle corners, showing the progress in the caption.
class TForm2 : public DrawingDialog {
    Q_OBJECT
public:
    TForm2(FileChooser& files, MessageSink& messages, QWidget* parent = nullptr);

    // The lists of the last read; they stay until the next read.
    const TerrainModel& model() const { return m_model; }

protected:
    void showEvent(QShowEvent* event) override;
    void ReadBtnClick() override;

private:
    void showProgress(int percent);

    TerrainModel m_model;
    int m_shownPercent = -1;
};

} // namespace velkor
