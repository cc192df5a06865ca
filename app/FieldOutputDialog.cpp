/*
 * Builds a form that asks for an output file and a spacing of axis points, for either the stakeout
 * list or the report, and turns the answers into a driver id and a settings map for the caller.
 * The file field starts with a proposed name and can be edited by hand or filled through the
 * FileChooser's save dialog. Each edit enables the OK button only while the field holds more than
 * blanks.
 */
#include "app/FieldOutputDialog.h"

#include "app/FileChooser.h"
#include "app/Paths.h"
#include "formats/stakeout/StakeoutDriver.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velkor {

FieldOutputDialog::FieldOutputDialog(FieldOutput output, FileChooser& files, const std::filesystem::path& document,
                                     QWidget* parent)
    : QDialog(parent), m_output(output), m_files(files) {
    const bool list = output == FieldOutput::StakeoutList;
    setObjectName(list ? QStringLiteral("stakeoutDialog") : QStringLiteral("reportOutputDialog"));
    setWindowTitle(list ? QStringLiteral("Aplikasyon listesi") : QStringLiteral("Rapor"));

    // Beside the document, its name with the output's extension.
    std::filesystem::path proposed = document;
    // For a document road.xml this proposes road.csv for the list and road.pdf for the report, in
    // the same folder.
    proposed.replace_extension(list ? ".csv" : ".pdf");
    m_file = new QLineEdit(fromPath(proposed), this);
    m_file->setObjectName(QStringLiteral("file"));
    m_file->setMinimumWidth(360);
    auto* pick = new QToolButton(this);
    pick->setObjectName(QStringLiteral("pickFile"));
    pick->setText(QStringLiteral("..."));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file);
    fileRow->addWidget(pick);

    m_interval = new QDoubleSpinBox(this);
    m_interval->setObjectName(QStringLiteral("interval"));
    // The spin box keeps its value between kShortestInterval and kLongestInterval, so settings()
    // never hands on an interval outside them.
    m_interval->setRange(kShortestInterval, kLongestInterval);
    m_interval->setDecimals(2);
    m_interval->setValue(kDefaultInterval);
    m_interval->setSuffix(QStringLiteral(" m"));

    auto* form = new QFormLayout;
    form->addRow(list ? QStringLiteral("Dosya (.csv, .txt, .gsi):") : QStringLiteral("Dosya (.pdf):"), fileRow);
    form->addRow(QString::fromUtf8("Eksen noktaları aralığı:"), m_interval);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("İptal"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(pick, &QToolButton::clicked, this, &FieldOutputDialog::chooseFile);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The check uses the trimmed text, so a file field of only spaces disables OK too.
    connect(m_file, &QLineEdit::textChanged, this, [this] { m_ok->setEnabled(!file().isEmpty()); });
    setTabOrder(m_file, pick);
    setTabOrder(pick, m_interval);
}

std::string FieldOutputDialog::driverId() const { return m_output == FieldOutput::StakeoutList ? "stakeout" : "report"; }

QString FieldOutputDialog::file() const { return m_file->text().trimmed(); }

std::map<std::string, std::string> FieldOutputDialog::settings() const {
    // The file is stored under the driver id as its key, and the interval as text with two
    // decimals: 5 becomes "5.00". toStdString gives UTF-8.
    return {{driverId(), file().toStdString()},
            {"stakeout-interval", QString::number(m_interval->value(), 'f', 2).toStdString()}};
}

void FieldOutputDialog::chooseFile() {
    const bool list = m_output == FieldOutput::StakeoutList;
    FileRequest request;
    request.title = list ? QStringLiteral("Aplikasyon listesi") : QStringLiteral("Rapor");
    request.filter = list ? QString::fromUtf8("CSV (*.csv);;Düz metin (*.txt);;GSI noktaları (*.gsi)")
                          : QStringLiteral("PDF (*.pdf)");
    request.fileName = file();
    // The dialog opens in the folder of the path typed so far; QFileInfo resolves a relative path
    // against the current directory.
    request.folder = QFileInfo(file()).absolutePath();
    request.defaultSuffix = list ? QStringLiteral("csv") : QStringLiteral("pdf");
    const QString chosen = m_files.saveFile(this, request);
    // A cancelled dialog returns an empty result, which leaves the typed path as it was.
    if (!chosen.isEmpty())
        m_file->setText(chosen);
}

} // namespace velkor
