#include "app/DrawingDialog.h"

#include "app/ApplicationMessages.h"
#include "app/FileChooser.h"

#include <QPushButton>
#include <QStyle>

namespace velkor {

DrawingDialog::DrawingDialog(const QString& caption, QSize clientSize, FileChooser& files, MessageSink& messages,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_files(files), m_messages(messages) {
    setWindowTitle(caption);
    setFixedSize(clientSize);
    constexpr int kMargin = 8;
    constexpr int kButtonHeight = 27;
    const int top = (clientSize.height() - kButtonHeight) / 2;
    const int readWidth = (clientSize.width() - 3 * kMargin) * 59 / 100;
    const int cancelWidth = clientSize.width() - 3 * kMargin - readWidth;
    ReadBtn =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("NetCAD oku"), this);
    ReadBtn->setGeometry(kMargin, top, readWidth, kButtonHeight);
    ReadBtn->setDefault(true);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                              QString::fromUtf8("İptal"), this);
    BitBtn1->setGeometry(2 * kMargin + readWidth, top, cancelWidth, kButtonHeight);
    connect(ReadBtn, &QPushButton::clicked, this, [this] {
        runGuarded(m_messages, this, [this] { ReadBtnClick(); });
        accept();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

QString DrawingDialog::chooseDrawing() {
    FileRequest request;
    request.filter = QStringLiteral("ncz (*.ncz)");
    request.defaultSuffix = QStringLiteral("ncz");
    const QString chosen = m_files.openFile(this, request);
    if (!chosen.isEmpty())
        m_fileName = chosen;
    return chosen;
}

} // namespace velkor
