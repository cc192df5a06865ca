/*
 * Turns what the program has to tell the user into message boxes captioned with the application
 * title and sent through a MessageSink: plain notices, an exception's text with the place it was
 * met, and a run's warnings joined into one box.
 */
#include "app/ApplicationMessages.h"

#include "app/Paths.h"
#include "platform/Error.h"

#include <QStringList>

namespace velkor {

void showNotice(MessageSink& sink, QWidget* parent, const QString& text) {
    sink.showMessage(parent, MessageIcon::None, QString::fromUtf8(kApplicationTitle), text);
}

void showError(MessageSink& sink, QWidget* parent, const std::exception& error) {
    QString text = QString::fromUtf8(error.what());
    // Example: "Dosya yok" ends in 'k', which sorts after '.', so it becomes "Dosya yok."; text
    // ending in '.' or in a character that sorts before it, such as ')', is left as it is.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    // A second line says where: the file and its line, or the byte in a drawing.
    if (const auto* placed = dynamic_cast<const Error*>(&error); placed && !placeText(*placed).empty()) {
        text += QStringLiteral("\nDosya: ") + fromPath(placed->file());
        // A positive line wins; the byte offset is shown only when there is no line.
        if (placed->line() > 0)
            text += QString::fromUtf8(", satır ") + QString::number(placed->line());
        else if (placed->offset())
            text += QStringLiteral(", bayt ") + QString::number(*placed->offset());
    }
    sink.showMessage(parent, MessageIcon::Error, QString::fromUtf8(kApplicationTitle), text);
}

void showWarnings(MessageSink& sink, QWidget* parent, const std::vector<std::string>& warnings) {
    QStringList paragraphs;
    for (const std::string& warning : warnings)
        paragraphs << QString::fromUtf8(warning);
    if (!paragraphs.isEmpty())
        sink.showMessage(parent, MessageIcon::Warning, QString::fromUtf8(kApplicationTitle),
                         paragraphs.join(QStringLiteral("\n\n")));
}

} // namespace velkor
