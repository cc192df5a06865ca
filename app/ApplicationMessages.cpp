#include "app/ApplicationMessages.h"

namespace velkor {

void showNotice(MessageSink& sink, QWidget* parent, const QString& text) {
    sink.showMessage(parent, MessageIcon::None, QString::fromUtf8(kApplicationTitle), text);
}

void showError(MessageSink& sink, QWidget* parent, const std::exception& error) {
    QString text = QString::fromUtf8(error.what());
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    sink.showMessage(parent, MessageIcon::Error, QString::fromUtf8(kApplicationTitle), text);
}

} // namespace velkor
