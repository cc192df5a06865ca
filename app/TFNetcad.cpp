#include "app/TFNetcad.h"

#include "app/ApplicationMessages.h"
#include "app/BusyCursor.h"
#include "app/FileChooser.h"
#include "app/Paths.h"

#include <QPushButton>
#include <QStyle>

namespace velkor {

TFNetcad::TFNetcad(FileChooser& files, MessageSink& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_files(files), m_messages(messages) {
    setWindowTitle(QString::fromUtf8("Şevli Plan"));
    setFixedSize(263, 39);
    ReadBtn =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("NetCAD oku"), this);
    ReadBtn->setGeometry(8, 6, 140, 27);
    ReadBtn->setDefault(true);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                              QString::fromUtf8("İptal"), this);
    BitBtn1->setGeometry(156, 6, 99, 27);
    connect(ReadBtn, &QPushButton::clicked, this, [this] {
        RunGuarded(m_messages, this, [this] { ReadBtnClick(); });
        accept();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TFNetcad::reject);
}

void TFNetcad::ReadBtnClick() {
    FileRequest request;
    request.filter = QStringLiteral("ncz (*.ncz)");
    request.defaultSuffix = QStringLiteral("ncz");
    const QString chosen = m_files.openFile(this, request);
    if (chosen.isEmpty())
        return;
    m_fileName = chosen;
    m_plan = {};
    BusyCursor busy;
    m_plan = ReadSlopePlan(ToPath(m_fileName));
}

} // namespace velkor
