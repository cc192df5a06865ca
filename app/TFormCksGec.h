#pragma once

#include <QDialog>

#include <filesystem>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velkor {

class FileChooser;
class MessageSink;

// The report dialog: the horizontal and vertical NetCAD reports, picked or dropped and recognised by
// their content, and the optional outputs. "Tamam" writes the alignment work file.
class TFormCksGec : public QDialog {
    Q_OBJECT
public:
    TFormCksGec(FileChooser& files, MessageSink& messages, std::filesystem::path tempPath,
                QWidget* parent = nullptr);

    // Recognises a report and puts it in the field that fits; a file that is neither report is refused
    // with a message. Throws Error for a file that cannot be opened or has fewer than three lines.
    void DosyaKontrol(const QString& path);

    // The horizontal report path with ".gec" for ".cks", set by a completed "Tamam".
    const std::filesystem::path& documentPath() const { return m_documentPath; }

    QLabel* Label1;
    QLineEdit* FGec;
    QToolButton* sBitBtn3;
    QLabel* Label2;
    QLineEdit* FArazi;
    QToolButton* sBitBtn4;
    QCheckBox* cb3;
    QCheckBox* cb1;
    QCheckBox* cb2;
    QPushButton* sBitBtn1;
    QPushButton* sBitBtn2;

    QString WorkText1; // accepted horizontal report
    QString WorkText2; // accepted vertical report

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormActivate();
    void BGecClick();
    void BAraziClick();
    void chooseReport(const char* title);
    void sBitBtn1Click();

    FileChooser& m_files;
    MessageSink& m_messages;
    std::filesystem::path m_tempPath;
    std::filesystem::path m_documentPath;
    QString m_startFolder; // folder of the last accepted horizontal report
};

} // namespace velkor
