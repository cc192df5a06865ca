/*
 * Implements the message sink with Qt. Each call builds a modal QMessageBox on the stack and runs
 * it with exec, so showMessage and ask return only once the user has closed the box.
 */
#include "app/MessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace velkor {

namespace {

// Maps the sink's icon kinds onto QMessageBox icons. None, and any value outside the enum, falls
// through to NoIcon.
QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void QtMessageSink::showMessage(QWidget* parent, MessageIcon icon, const QString& caption,
                                const QString& text) {
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void QtMessageSink::beep() { QApplication::beep(); }

bool QtMessageSink::ask(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    // No is the default button, so pressing Enter answers Hayır and ask returns false.
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Evet"));
    box.button(QMessageBox::No)->setText(QString::fromUtf8("Hayır"));
    return box.exec() == QMessageBox::Yes;
}

} // namespace velkor
