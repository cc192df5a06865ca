#pragma once

#include <QDialog>
#include <QString>

class QPushButton;

namespace velkor {

class FileChooser;
class MessageSink;

// The frame of the two drawing windows: "NetCAD oku" (the default button) runs ReadBtnClick under the
// general error handler and closes the window with OK, also when the file choice is cancelled or the
// read fails; "İptal" closes it with Cancel.
class DrawingDialog : public QDialog {
    Q_OBJECT
public:
    QPushButton* ReadBtn;
    QPushButton* BitBtn1;

protected:
    DrawingDialog(const QString& caption, QSize clientSize, FileChooser& files, MessageSink& messages,
                  QWidget* parent);

    // Asks for a NetCAD drawing and keeps its path; empty when the choice is cancelled.
    QString chooseDrawing();

    virtual void ReadBtnClick() = 0;

private:
    FileChooser& m_files;
    MessageSink& m_messages;
    QString m_fileName;
};

} // namespace velkor
