#pragma once

#include "drawing/TerrainReader.h"

#include <QDialog>

class QPushButton;

namespace velkor {

class FileChooser;
class MessageSink;

// The terrain model window: "NetCAD oku" reads the points and triangles of a drawing into the model
// and closes with OK, also when the file choice is cancelled or the read fails.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    TForm2(FileChooser& files, MessageSink& messages, QWidget* parent = nullptr);

    // The lists of the last read; they stay until the next read.
    const TerrainModel& model() const { return m_model; }

    QPushButton* ReadBtn;
    QPushButton* BitBtn1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ReadBtnClick();
    void showProgress(int percent);

    FileChooser& m_files;
    MessageSink& m_messages;
    QString m_fileName;
    TerrainModel m_model;
    int m_shownPercent = -1;
};

} // namespace velkor
