/*
 * Collects the two NetCAD CKS reports through file dialogs or drag and drop, and each file's
 * content decides which report it is. "Tamam" converts them into the alignment work file. Each
 * showing clears the report fields, while the option boxes keep their state. "Tamam" is enabled
 * once a horizontal report is accepted. A successful conversion stores the document path for the
 * main window and accepts the dialog, and a failed one shows the error and keeps the dialog open.
 */
#include "app/TFormCksGec.h"

#include "app/ApplicationMessages.h"
#include "app/BusyCursor.h"
#include "app/FileChooser.h"
#include "app/Paths.h"
#include "reports/ReportImport.h"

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

QLineEdit* pathField(QWidget* parent, const char* hint) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    // With its own drops off, the field does not take a dropped path as text; the drop reaches the
    // dialog, which checks the file.
    field->setAcceptDrops(false);
    field->setToolTip(QString::fromUtf8(hint));
    field->setMinimumWidth(360);
    return field;
}

QToolButton* pickButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_DirOpenIcon));
    button->setAutoRaise(true);
    return button;
}

// The first dropped local file, or an empty text.
QString firstDroppedFile(const QMimeData* data) {
    // Each step is checked, so a drag without URLs, or with an empty URL list, gives an empty
    // text; a URL that is not a local file also gives one, since toLocalFile returns empty for it.
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty())
        return {};
    return data->urls().constFirst().toLocalFile();
}

} // namespace

// CustomizeWindowHint replaces the default title-bar buttons with the listed ones: system menu,
// minimise and close.
TFormCksGec::TFormCksGec(FileChooser& files, MessageSink& messages, std::filesystem::path tempPath,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_files(files), m_messages(messages), m_tempPath(std::move(tempPath)) {
    setWindowTitle(QStringLiteral("VELKOR"));
    setAcceptDrops(true);

    Label1 = new QLabel(QString::fromUtf8("Yatay CKS Dosyası :"), this);
    FGec = pathField(this, "NetCAD Güzergah Raporları (Eleman Tablosu)");
    sBitBtn3 = pickButton(this);
    Label2 = new QLabel(QString::fromUtf8("Düşey CKS Dosyası :"), this);
    FArazi = pathField(this, "NetCAD Düşey Tanım editörü (Rapor Çıktısı)");
    sBitBtn4 = pickButton(this);
    cb3 = new QCheckBox(QString::fromUtf8("Şevli plan"), this);
    cb1 = new QCheckBox(QStringLiteral("Enkesit"), this);
    cb2 = new QCheckBox(QStringLiteral("Model"), this);
    sBitBtn1 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Tamam"), this);
    sBitBtn1->setDefault(true);
    // Enabled only by DosyaKontrol, once a horizontal report is accepted.
    sBitBtn1->setEnabled(false);
    sBitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                               QString::fromUtf8("İptal"), this);

    auto* layout = new QGridLayout(this);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(FGec, 1, 0);
    layout->addWidget(sBitBtn3, 1, 1);
    layout->addWidget(Label2, 2, 0, 1, 2);
    layout->addWidget(FArazi, 3, 0);
    layout->addWidget(sBitBtn4, 3, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(cb3);
    options->addWidget(cb1);
    options->addWidget(cb2);
    options->addStretch();
    options->addWidget(sBitBtn1);
    options->addWidget(sBitBtn2);
    layout->addLayout(options, 4, 0, 1, 2);

    connect(sBitBtn3, &QToolButton::clicked, this, &TFormCksGec::BGecClick);
    connect(sBitBtn4, &QToolButton::clicked, this, &TFormCksGec::BAraziClick);
    connect(sBitBtn1, &QPushButton::clicked, this, &TFormCksGec::sBitBtn1Click);
    // Cancel rejects at once, and no work file is written.
    connect(sBitBtn2, &QPushButton::clicked, this, &TFormCksGec::reject);
}

void TFormCksGec::showEvent(QShowEvent* event) {
    // Only showings made by the program reset the fields; a re-show by the window system, after
    // minimising for example, keeps them.
    if (!event->spontaneous())
        FormActivate();
    QDialog::showEvent(event);
}

// Every showing starts from empty fields; the check boxes keep their state.
void TFormCksGec::FormActivate() {
    WorkText1.clear();
    WorkText2.clear();
    FGec->clear();
    FArazi->clear();
    sBitBtn1->setEnabled(false);
}

void TFormCksGec::DosyaKontrol(const QString& path) {
    switch (classifyReport(toPath(path))) {
    case ReportKind::Horizontal:
        FGec->setText(path);
        WorkText1 = path;
        sBitBtn1->setEnabled(true);
        // Later file dialogs open in the folder of this report.
        m_startFolder = QFileInfo(path).absolutePath();
        break;
    case ReportKind::Vertical:
        FArazi->setText(path);
        // A vertical report alone does not enable "Tamam".
        WorkText2 = path;
        break;
    case ReportKind::Neither:
        // A file of neither kind leaves both fields as they were.
        showNotice(m_messages, this, QString::fromUtf8(kOnlyReportsAccepted));
        break;
    }
}

void TFormCksGec::BGecClick() { chooseReport("YATAY CKS"); }

void TFormCksGec::BAraziClick() { chooseReport("DÜŞEY CKS"); }

// Either button can deliver either report: the content decides.
void TFormCksGec::chooseReport(const char* title) {
    // An error reading or classifying the file, such as one with fewer than three lines, is shown
    // and the dialog stays open.
    runGuarded(m_messages, this, [&] {
        FileRequest request;
        request.title = QString::fromUtf8(title);
        request.filter = QStringLiteral("CKS (*.cks)");
        request.folder = m_startFolder;
        request.defaultSuffix = QStringLiteral("cks");
        const QString path = m_files.openFile(this, request);
        if (!path.isEmpty())
            DosyaKontrol(path);
    });
}

void TFormCksGec::dragEnterEvent(QDragEnterEvent* event) {
    // Other drags are not accepted, so the dialog offers no drop for them.
    if (!firstDroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// Only the first of several dropped files is looked at.
void TFormCksGec::dropEvent(QDropEvent* event) {
    const QString path = firstDroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // The drop is accepted before the file is checked, so a file that cannot be read shows its
    // error without the drop being refused.
    runGuarded(m_messages, this, [&] { DosyaKontrol(path); });
}

// A report that does not convert is shown and the dialog stays open, so no conversion runs on a
// half-written work file; the user can pick other reports or cancel.
void TFormCksGec::sBitBtn1Click() {
    std::filesystem::path document;
    const bool converted = runGuarded(m_messages, this, [&] {
        // Inside the guarded lambda, so the normal cursor is back before any error message
        // appears.
        BusyCursor busy;
        document = convertReports(toPath(WorkText1), toPath(WorkText2), m_tempPath);
    });
    if (!converted)
        return;
    // Set only on success, so a failed attempt keeps the previous path.
    m_documentPath = document;
    accept();
}

} // namespace velkor
