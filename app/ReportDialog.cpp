#include "app/ReportDialog.h"

#include "app/ApplicationMessages.h"
#include "app/FileChooser.h"
#include "app/Paths.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace velkor {

namespace {

QLineEdit* pathField(QWidget* parent, const char* name, const char* hint) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromUtf8(name));
    field->setReadOnly(true);
    field->setAcceptDrops(false);
    field->setToolTip(QString::fromUtf8(hint));
    field->setMinimumWidth(360);
    return field;
}

QToolButton* pickButton(QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setIcon(parent->style()->standardIcon(QStyle::SP_DirOpenIcon));
    button->setAutoRaise(true);
    return button;
}

QCheckBox* optionBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

// The first dropped local file, or an empty text.
QString firstDroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty())
        return {};
    return data->urls().constFirst().toLocalFile();
}

} // namespace

ReportDialog::ReportDialog(FileChooser& files, MessageSink& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_files(files), m_messages(messages) {
    setObjectName(QStringLiteral("reportDialog"));
    setWindowTitle(QStringLiteral("VELKOR"));
    setAcceptDrops(true);

    auto* horizontalLabel = new QLabel(QString::fromUtf8("Yatay CKS Dosyası :"), this);
    m_horizontalField = pathField(this, "horizontalReport", "NetCAD Güzergah Raporları (Eleman Tablosu)");
    m_pickHorizontal = pickButton(this, "pickHorizontal");
    auto* verticalLabel = new QLabel(QString::fromUtf8("Düşey CKS Dosyası :"), this);
    m_verticalField = pathField(this, "verticalReport", "NetCAD Düşey Tanım editörü (Rapor Çıktısı)");
    m_pickVertical = pickButton(this, "pickVertical");
    m_slopePlan = optionBox(this, "slopePlan", "Şevli plan");
    m_crossSections = optionBox(this, "crossSections", "Enkesit");
    m_terrain = optionBox(this, "terrain", "Model");
    m_ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Tamam"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    m_ok->setEnabled(false);
    m_cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString::fromUtf8("İptal"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));

    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(horizontalLabel, 0, 0, 1, 2);
    layout->addWidget(m_horizontalField, 1, 0);
    layout->addWidget(m_pickHorizontal, 1, 1);
    layout->addWidget(verticalLabel, 2, 0, 1, 2);
    layout->addWidget(m_verticalField, 3, 0);
    layout->addWidget(m_pickVertical, 3, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(m_slopePlan);
    options->addWidget(m_crossSections);
    options->addWidget(m_terrain);
    options->addStretch();
    options->addWidget(m_ok);
    options->addWidget(m_cancel);
    layout->addLayout(options, 4, 0, 1, 2);

    connect(m_pickHorizontal, &QToolButton::clicked, this, [this] { chooseReport("YATAY CKS"); });
    connect(m_pickVertical, &QToolButton::clicked, this, [this] { chooseReport("DÜŞEY CKS"); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Every showing starts from empty fields, or from the files it was given; the boxes keep their state.
void ReportDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        clearFields();
        const QStringList files = std::exchange(m_prefill, {});
        for (const QString& file : files)
            acceptFile(file);
    }
    QDialog::showEvent(event);
}

void ReportDialog::clearFields() {
    m_design.clear();
    m_horizontal.clear();
    m_vertical.clear();
    m_horizontalField->clear();
    m_verticalField->clear();
    m_ok->setEnabled(false);
}

void ReportDialog::acceptFile(const QString& path) {
    runGuarded(m_messages, this, [&] {
        // A LandXML design needs no second file: it is taken at once.
        if (isLandXmlFile(path)) {
            m_design = path;
            accept();
            return;
        }
        switch (classifyReport(toPath(path))) {
        case ReportKind::Horizontal:
            m_horizontalField->setText(path);
            m_horizontal = path;
            m_ok->setEnabled(true);
            m_startFolder = QFileInfo(path).absolutePath();
            break;
        case ReportKind::Vertical:
            m_verticalField->setText(path);
            m_vertical = path;
            break;
        case ReportKind::Neither:
            showNotice(m_messages, this, QString::fromUtf8(kOnlyReportsAccepted));
            break;
        }
    });
}

ReportPaths ReportDialog::reports() const { return {toPath(m_horizontal), toPath(m_vertical)}; }

ConversionOptions ReportDialog::options() const {
    ConversionOptions options;
    options.crossSections = m_crossSections->isChecked();
    options.terrain = m_terrain->isChecked();
    options.slopePlan = m_slopePlan->isChecked();
    return options;
}

// Either button can deliver either report: the content decides.
void ReportDialog::chooseReport(const char* title) {
    FileRequest request;
    request.title = QString::fromUtf8(title);
    // A road design in LandXML from another system can be picked here too.
    request.filter = QStringLiteral("CKS (*.cks);;LandXML (*.xml)");
    request.folder = m_startFolder;
    request.defaultSuffix = QStringLiteral("cks");
    const QString path = m_files.openFile(this, request);
    if (!path.isEmpty())
        acceptFile(path);
}

void ReportDialog::dragEnterEvent(QDragEnterEvent* event) {
    if (!firstDroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// Only the first of several dropped files is looked at.
void ReportDialog::dropEvent(QDropEvent* event) {
    const QString path = firstDroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    acceptFile(path);
}

} // namespace velkor
