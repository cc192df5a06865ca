#include "app/MessageSink.h"

#include <QApplication>
#include <QMessageBox>

namespace velkor {

namespace {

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

} // namespace velkor
