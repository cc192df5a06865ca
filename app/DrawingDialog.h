#pragma once

#include <QDialog>
#include <QString>

#include <filesystem>

class QPushButton;

namespace velkor {

class FileChooser;

// The small window that asks for a NetCAD drawing: "NetCAD oku" (the default button) asks for the
// file and closes the window with OK, also when the file choice is cancelled (the drawing chosen
// before stays, or there is none);
// "İptal" closes it with Cancel. The drawing itself is read by the conversion afterwards.
class DrawingDialog : public QDialog {
    Q_OBJECT
public:
    // The drawing chosen last; empty while no file choice has been confirmed.
    const std::filesystem::path& chosenDrawing() const { return m_chosen; }

    // The folder the file dialog opens in; it follows the last drawing chosen.
    void setFolder(const QString& folder) { m_folder = folder; }
    const QString& folder() const { return m_folder; }

protected:
    // `fileTitle` is the file dialog's title, saying what to pick.
    DrawingDialog(const QString& objectName, const QString& caption, QSize clientSize, const QString& fileTitle,
                  FileChooser& files, QWidget* parent);

private:
    void read();

    FileChooser& m_files;
    QString m_fileTitle;
    QString m_folder;
    std::filesystem::path m_chosen;
    QPushButton* m_read;
    QPushButton* m_cancel;
};

// "Model Oku": the drawing that holds the terrain model.
class TerrainDialog : public DrawingDialog {
    Q_OBJECT
public:
    TerrainDialog(FileChooser& files, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

// "Şevli Plan": the drawing that holds the slope plan.
class SlopePlanDialog : public DrawingDialog {
    Q_OBJECT
public:
    SlopePlanDialog(FileChooser& files, QWidget* parent = nullptr);
};

} // namespace velkor
