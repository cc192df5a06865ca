/*
 * Builds a fixed-size dialog with two buttons side by side, placed by hand rather than by a
 * layout. The read button asks the FileChooser for an .ncz file, remembers the file and its
 * folder, and accepts the dialog. TerrainDialog and SlopePlanDialog only supply the captions,
 * sizes and file-dialog titles.
 */
#include "app/DrawingDialog.h"

#include "app/FileChooser.h"
#include "app/Paths.h"

#include <QFileInfo>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace velkor {

DrawingDialog::DrawingDialog(const QString& objectName, const QString& caption, QSize clientSize,
                             const QString& fileTitle, FileChooser& files, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_files(files), m_fileTitle(fileTitle) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setFixedSize(clientSize);
    constexpr int kMargin = 8;
    constexpr int kButtonHeight = 27;
    // Both buttons are centred vertically, and the room left after three margins is split 59 to
    // 41: for TerrainDialog's 277×43, top is (43-27)/2 = 8, readWidth is 253*59/100 = 149 and
    // cancelWidth is 253-149 = 104.
    const int top = (clientSize.height() - kButtonHeight) / 2;
    const int readWidth = (clientSize.width() - 3 * kMargin) * 59 / 100;
    const int cancelWidth = clientSize.width() - 3 * kMargin - readWidth;
    m_read = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("NetCAD oku"), this);
    m_read->setObjectName(QStringLiteral("read"));
    m_read->setGeometry(kMargin, top, readWidth, kButtonHeight);
    m_read->setDefault(true);
    m_cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString::fromUtf8("İptal"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setGeometry(2 * kMargin + readWidth, top, cancelWidth, kButtonHeight);
    connect(m_read, &QPushButton::clicked, this, [this] {
        read();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void DrawingDialog::read() {
    FileRequest request;
    request.title = m_fileTitle;
    request.filter = QStringLiteral("ncz (*.ncz)");
    request.defaultSuffix = QStringLiteral("ncz");
    request.folder = m_folder;
    // A cancelled choice keeps the drawing chosen before, if any.
    const QString chosen = m_files.openFile(this, request);
    if (chosen.isEmpty())
        return;
    m_chosen = toPath(chosen);
    // The next choice opens in the chosen file's folder.
    m_folder = QFileInfo(chosen).absolutePath();
}

TerrainDialog::TerrainDialog(FileChooser& files, QWidget* parent)
    : DrawingDialog(QStringLiteral("terrainDialog"), QStringLiteral("Model Oku"), QSize(277, 43),
                    QString::fromUtf8("Arazi modeli çizimi (.ncz)"), files, parent) {}

void TerrainDialog::showEvent(QShowEvent* event) {
    // Each time the dialog is shown its title is replaced, so the caption given to the constructor
    // only holds until then.
    setWindowTitle(QStringLiteral("NetCAD Model Oku"));
    DrawingDialog::showEvent(event);
}

SlopePlanDialog::SlopePlanDialog(FileChooser& files, QWidget* parent)
    : DrawingDialog(QStringLiteral("slopePlanDialog"), QString::fromUtf8("Şevli Plan"), QSize(263, 39),
                    QString::fromUtf8("Şevli plan çizimi (.ncz)"), files, parent) {}

} // namespace velkor
