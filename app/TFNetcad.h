#pragma once

#include "drawing/SlopePlanReader.h"

#include <QDialog>

class QPushButton;

namespace velkor {

class FileChooser;
class MessageSink;

// The slope-plan window: "NetCAD oku" reads the axis points and slope polylines of a drawing and
// closes with OK, also when the file choice is cancelled or the read fails.
class TFNetcad : public QDialog {
    Q_OBJECT
public:
    TFNetcad(FileChooser& files, MessageSink& messages, QWidget* parent = nullptr);

    // The lists of the last read; they stay until the next read.
    const SlopePlan& plan() const { return m_plan; }

    QPushButton* ReadBtn;
    QPushButton* BitBtn1;

private:
    void ReadBtnClick();

    FileChooser& m_files;
    MessageSink& m_messages;
    QString m_fileName;
    SlopePlan m_plan;
};

} // namespace velkor
