#include "app/TForm2.h"

#include "app/ApplicationMessages.h"
#include "app/BusyCursor.h"
#include "app/FileChooser.h"
#include "app/Paths.h"

#include <QApplication>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace velkor {

TForm2::TForm2(FileChooser& files, MessageSink& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_files(files), m_messages(messages) {
    setWindowTitle(QStringLiteral("Model Oku"));
    setFixedSize(277, 43);
    ReadBtn =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("NetCAD oku"), this);
    ReadBtn->setGeometry(8, 8, 150, 27);
    ReadBtn->setDefault(true);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                              QString::fromUtf8("İptal"), this);
    BitBtn1->setGeometry(166, 8, 103, 27);
    connect(ReadBtn, &QPushButton::clicked, this, [this] {
        RunGuarded(m_messages, this, [this] { ReadBtnClick(); });
        accept();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::reject);
}

void TForm2::showEvent(QShowEvent* event) {
    setWindowTitle(QStringLiteral("NetCAD Model Oku"));
    QDialog::showEvent(event);
}

void TForm2::ReadBtnClick() {
    FileRequest request;
    request.filter = QStringLiteral("ncz (*.ncz)");
    request.defaultSuffix = QStringLiteral("ncz");
    const QString chosen = m_files.openFile(this, request);
    if (chosen.isEmpty())
        return;
    m_fileName = chosen;
    m_model = {};
    BusyCursor busy;
    m_shownPercent = -1;
    m_model = ReadTerrainModel(
        ToPath(m_fileName), [this](int percent) { showProgress(percent); },
        [](std::uint64_t, std::uint64_t) {
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
}

// The caption counts the matching up; it is repainted only when the number changes.
void TForm2::showProgress(int percent) {
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    setWindowTitle(QString::fromUtf8("Eşleştiriliyor %") + QString::number(percent));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace velkor
