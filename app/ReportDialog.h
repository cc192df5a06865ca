#pragma once

#include "formats/driver/Request.h"
#include "pipeline/Registry.h"

#include <QDialog>
#include <QStringList>

#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velkor {

class FileChooser;
class MessageSink;

// The report dialog: everything a conversion reads, chosen before it starts. The horizontal and
// vertical NetCAD reports, picked, typed or dropped and recognised by their content; the optional
// parts ("Şevli plan", "Enkesit", "Model"), each ticked with its file; or a LandXML design, taken at
// once. "Tamam" is enabled once a horizontal report is given.
class ReportDialog : public QDialog {
    Q_OBJECT
public:
    ReportDialog(const Registry& registry, FileChooser& files, MessageSink& messages, QWidget* parent = nullptr);

    // Places a file by its content: a report in its field, a cross-section file or a drawing in the field
    // of its part (ticking it), a LandXML design taken at once. A file that no format recognises is refused
    // with a message, as is one that cannot be read.
    void acceptFile(const QString& path);

    // Files the next showing starts with, as if dropped one after the other.
    void prefill(const QStringList& paths) { m_prefill = paths; }

    // The files chosen: the design, or the reports and every ticked part with its file.
    Request request() const;

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // One file of the request: its field, its pick button and, for an optional part, its box.
    struct FileRow {
        const InputDriver* driver = nullptr;
        QCheckBox* box = nullptr;
        QLineEdit* field = nullptr;
        QToolButton* pick = nullptr;
        QString filter;
    };

    FileRow& row(const InputDriver& driver);
    void place(FileRow& row, const QString& path);
    void chooseReport(const char* title);
    void choosePart(FileRow& row);
    void updateOk();

    const Registry& m_registry;
    FileChooser& m_files;
    MessageSink& m_messages;
    std::vector<FileRow> m_rows; // horizontal, vertical, then the parts
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QString m_design;
    QString m_startFolder; // folder of the last accepted horizontal report
    QString m_partFolder;  // folder of the last part chosen
    QStringList m_prefill;
};

} // namespace velkor
