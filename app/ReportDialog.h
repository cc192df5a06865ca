#pragma once

#include "pipeline/Conversion.h"
#include "formats/netcad/ReportImport.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velkor {

class FileChooser;
class MessageSink;

// The report dialog: the horizontal and vertical NetCAD reports, picked or dropped and recognised by
// their content, and the optional parts. "Tamam" is enabled once a horizontal report is accepted.
class ReportDialog : public QDialog {
    Q_OBJECT
public:
    ReportDialog(FileChooser& files, MessageSink& messages, QWidget* parent = nullptr);

    // Recognises a report and puts it in the field that fits; a file that is neither report is refused
    // with a message, as is one that cannot be read.
    void acceptFile(const QString& path);

    // Files the next showing starts with, as if dropped (reports dropped on the main window).
    void prefill(const QStringList& paths) { m_prefill = paths; }

    ReportPaths reports() const;
    // The LandXML design chosen instead of reports; empty when reports were chosen.
    const QString& design() const { return m_design; }
    ConversionOptions options() const;

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void clearFields();
    void chooseReport(const char* title);

    FileChooser& m_files;
    MessageSink& m_messages;
    QLineEdit* m_horizontalField;
    QLineEdit* m_verticalField;
    QToolButton* m_pickHorizontal;
    QToolButton* m_pickVertical;
    QCheckBox* m_slopePlan;
    QCheckBox* m_crossSections;
    QCheckBox* m_terrain;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QString m_design;
    QString m_horizontal;
    QString m_vertical;
    QString m_startFolder; // folder of the last accepted horizontal report
    QStringList m_prefill;
};

} // namespace velkor
