/*
 * Collects the files a conversion reads. There are two report rows, the first of which must be
 * filled before Tamam is enabled, and three optional part rows that count only with their box
 * ticked. Files come from the pick buttons, from drops or from files handed in before showing.
 * acceptFile lets identifyInput choose the row by content, except that a LandXML design bypasses
 * the rows and accepts the dialog at once. request() turns either that design or the filled rows
 * into inputs, and the folders last used are kept in QSettings.
 */
#include "app/ReportDialog.h"

#include "app/ApplicationMessages.h"
#include "app/FileChooser.h"
#include "app/Paths.h"
#include "pipeline/Pipeline.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QToolButton>

namespace velkor {

namespace {

QLineEdit* pathField(QWidget* parent, const QString& name, const char* hint) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    // With drops off, a file dropped on a field goes to the dialog's dropEvent and is identified
    // like any other.
    field->setAcceptDrops(false);
    field->setToolTip(QString::fromUtf8(hint));
    field->setMinimumWidth(360);
    return field;
}

QToolButton* pickButton(QWidget* parent, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_DirOpenIcon));
    button->setAutoRaise(true);
    return button;
}

// The first dropped local file, or an empty text.
QString firstDroppedFile(const QMimeData* data) {
    // The result is also empty when the first URL is not a local file, since toLocalFile then
    // gives an empty text.
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty())
        return {};
    return data->urls().constFirst().toLocalFile();
}

// The optional parts, in the order the dialog shows them.
struct PartRow {
    const char* driver;
    const char* name; // of the box; its field is NAME + "File", its button "pick" + NAME
    const char* caption;
    const char* filter;
};
// This order fixes the part rows' places in m_rows after the two reports, their grid lines from 4
// on, and their tab order.
constexpr PartRow kParts[] = {
    {"netcad-slope-plan", "slopePlan", "Şevli plan", "ncz (*.ncz)"},
    {"netcad-cross-sections", "crossSections", "Enkesit", "Enkesit (*.kse *.ksp)"},
    {"netcad-terrain", "terrain", "Model", "ncz (*.ncz)"},
};

// The folders last used are kept between runs.
QSettings storedSettings() { return QSettings(QStringLiteral("VELKOR"), QStringLiteral("velkor")); }

// "slopePlan" becomes "SlopePlan", giving the button name "pickSlopePlan".
QString capitalised(const char* name) {
    QString text = QString::fromLatin1(name);
    text[0] = text[0].toUpper();
    return text;
}

} // namespace

ReportDialog::ReportDialog(const Registry& registry, FileChooser& files, MessageSink& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_registry(registry), m_files(files), m_messages(messages) {
    setObjectName(QStringLiteral("reportDialog"));
    setWindowTitle(QStringLiteral("VELKOR"));
    setAcceptDrops(true);
    const QSettings settings = storedSettings();
    m_startFolder = settings.value(QStringLiteral("folders/reports")).toString();
    m_partFolder = settings.value(QStringLiteral("folders/parts")).toString();

    auto* layout = new QGridLayout(this);
    // SetFixedSize holds the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The report rows have no box, which marks them as always read. m_rows[0] is the horizontal
    // report and m_rows[1] the vertical one; updateOk, place and row rely on that order.
    FileRow horizontal{registry.input("netcad-horizontal"), nullptr,
                       pathField(this, QStringLiteral("horizontalReport"), "NetCAD Güzergah Raporları (Eleman Tablosu)"),
                       pickButton(this, QStringLiteral("pickHorizontal")), {}};
    FileRow vertical{registry.input("netcad-vertical"), nullptr,
                     pathField(this, QStringLiteral("verticalReport"), "NetCAD Düşey Tanım editörü (Rapor Çıktısı)"),
                     pickButton(this, QStringLiteral("pickVertical")), {}};
    layout->addWidget(new QLabel(QString::fromUtf8("Yatay CKS Dosyası :"), this), 0, 0, 1, 3);
    layout->addWidget(horizontal.field, 1, 0, 1, 2);
    layout->addWidget(horizontal.pick, 1, 2);
    layout->addWidget(new QLabel(QString::fromUtf8("Düşey CKS Dosyası :"), this), 2, 0, 1, 3);
    layout->addWidget(vertical.field, 3, 0, 1, 2);
    layout->addWidget(vertical.pick, 3, 2);
    m_rows = {horizontal, vertical};
    int line = 4;
    for (const PartRow& part : kParts) {
        FileRow row;
        row.driver = registry.input(part.driver);
        row.box = new QCheckBox(QString::fromUtf8(part.caption), this);
        row.box->setObjectName(QString::fromLatin1(part.name));
        row.field = pathField(this, QString::fromLatin1(part.name) + QStringLiteral("File"), "");
        // The part driver's title replaces the empty hint, and choosePart uses the same title for
        // its file dialog.
        row.field->setToolTip(QString::fromStdString(row.driver->title()));
        // The field stays disabled until its box is ticked. The toggled handler, place and
        // choosePart keep field and box in step.
        row.field->setEnabled(false);
        row.pick = pickButton(this, QStringLiteral("pick") + capitalised(part.name));
        row.filter = QString::fromUtf8(part.filter);
        layout->addWidget(row.box, line, 0);
        layout->addWidget(row.field, line, 1);
        layout->addWidget(row.pick, line, 2);
        ++line;
        m_rows.push_back(row);
    }
    m_ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Tamam"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    // Tamam stays disabled until the first report's field holds non-blank text; see updateOk.
    m_ok->setEnabled(false);
    m_cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString::fromUtf8("İptal"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons, line, 0, 1, 3);

    // Tab goes down the rows, each field before its button, then Tamam and İptal.
    QWidget* previous = nullptr;
    const auto next = [&previous](QWidget* widget) {
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    };
    for (const FileRow& row : m_rows) {
        if (row.box)
            next(row.box);
        next(row.field);
        next(row.pick);
    }
    next(m_ok);
    next(m_cancel);

    // Both report buttons differ only in the dialog's title; acceptFile decides which row the file
    // lands in.
    connect(m_rows[0].pick, &QToolButton::clicked, this, [this] { chooseReport("YATAY CKS"); });
    connect(m_rows[1].pick, &QToolButton::clicked, this, [this] { chooseReport("DÜŞEY CKS"); });
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        FileRow& row = m_rows[i];
        connect(row.field, &QLineEdit::textChanged, this, [this] { updateOk(); });
        if (!row.box)
            continue;
        connect(row.pick, &QToolButton::clicked, this, [this, i] { choosePart(m_rows[i]); });
        // Ticking a part without its file asks for the file at once; without one the box stays empty.
        connect(row.box, &QCheckBox::toggled, this, [this, i](bool on) {
            FileRow& part = m_rows[i];
            part.field->setEnabled(on);
            // If the file dialog is cancelled, choosePart unticks the box with its signals
            // blocked, so this handler does not run again.
            if (on && part.field->text().isEmpty())
                choosePart(part);
        });
    }
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A showing keeps what was chosen before (after İptal or an error the user corrects what was wrong),
// unless it was given files: then it starts from those alone.
void ReportDialog::showEvent(QShowEvent* event) {
    // Only showings from the program restart the dialog; a spontaneous one from the window system
    // keeps everything as it was.
    if (!event->spontaneous()) {
        // A design from the last showing must not outlive it, or request() would return it again
        // instead of the rows.
        m_design.clear();
        // exchange empties m_prefill, so the handed files are used for one showing only.
        const QStringList files = std::exchange(m_prefill, {});
        if (!files.isEmpty())
            for (FileRow& row : m_rows) {
                row.field->clear();
                if (row.box) {
                    // The toggled handler is silenced here, and the field is disabled by hand
                    // instead.
                    const QSignalBlocker quiet(row.box);
                    row.box->setChecked(false);
                    row.field->setEnabled(false);
                }
            }
        for (const QString& file : files)
            acceptFile(file);
        updateOk();
        m_ok->setDefault(true);
    }
    QDialog::showEvent(event);
}

ReportDialog::FileRow& ReportDialog::row(const InputDriver& driver) {
    for (FileRow& row : m_rows)
        if (row.driver == &driver)
            return row;
    // A driver without a row of its own falls back to the first, horizontal report row.
    return m_rows.front();
}

void ReportDialog::place(FileRow& row, const QString& path) {
    // Shown with the system's separators, as a typed path is (Qt's dialogs give "C:/Yol/a.kse").
    row.field->setText(QDir::toNativeSeparators(path));
    QSettings settings = storedSettings();
    // A part row ticks its box without running the toggled handler, since the file is already
    // there, and stores the part folder. The first report row stores the report folder. The second
    // report row stores no folder.
    if (row.box) {
        m_partFolder = QFileInfo(path).absolutePath();
        settings.setValue(QStringLiteral("folders/parts"), m_partFolder);
        const QSignalBlocker quiet(row.box);
        row.box->setChecked(true);
        row.field->setEnabled(true);
    } else if (&row == &m_rows.front()) {
        m_startFolder = QFileInfo(path).absolutePath();
        settings.setValue(QStringLiteral("folders/reports"), m_startFolder);
    }
    updateOk();
}

void ReportDialog::acceptFile(const QString& path) {
    try {
        const InputDriver& driver = identifyInput(m_registry, toPath(path));
        // A LandXML design needs no second file: it is taken at once (once the dialog runs, when it is
        // given before).
        if (&driver == m_registry.input("landxml")) {
            m_design = path;
            // Queued so that, when the design was handed in before showing, the accept runs only
            // once exec has started. The rows are left as they are.
            QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
            return;
        }
        // Any other recognised input goes to its row and replaces what the field held.
        place(row(driver), path);
    } catch (const UnrecognisedFileError& unrecognised) {
        // A file that matches no input shows only a notice, and other failures while reading it
        // show as errors; either way nothing is placed.
        showNotice(m_messages, this, QString::fromUtf8(unrecognised.what()));
    } catch (const std::exception& error) {
        showError(m_messages, this, error);
    }
}

Request ReportDialog::request() const {
    Request request;
    // A design makes request() ignore every row, even filled ones.
    if (!m_design.isEmpty()) {
        request.inputs.push_back({m_registry.input("landxml"), toPath(m_design)});
        return request;
    }
    for (const FileRow& row : m_rows)
        if ((!row.box || row.box->isChecked()) && !row.field->text().trimmed().isEmpty())
            request.inputs.push_back({row.driver, toPath(row.field->text().trimmed())});
    return request;
}

void ReportDialog::updateOk() { m_ok->setEnabled(!m_rows.front().field->text().trimmed().isEmpty()); }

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

// A part's own button puts the file chosen in its field, whatever it holds: the reading tells.
void ReportDialog::choosePart(FileRow& row) {
    FileRequest request;
    request.title = QString::fromStdString(row.driver->title());
    request.filter = row.filter;
    // Parts open in the folder of the last part chosen, or in the report folder before any part
    // has been chosen.
    request.folder = m_partFolder.isEmpty() ? m_startFolder : m_partFolder;
    const QString path = m_files.openFile(this, request);
    if (!path.isEmpty()) {
        place(row, path);
    } else if (row.field->text().isEmpty()) {
        const QSignalBlocker quiet(row.box);
        row.box->setChecked(false);
        row.field->setEnabled(false);
    }
}

void ReportDialog::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags carrying a local file are accepted; any other drag is shown as refused.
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
