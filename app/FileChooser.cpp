#include "app/FileChooser.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>
#include <vector>

namespace velkor {

namespace {

// The file dialog's "Tür" column in Turkish: a folder is a folder, a file that a filter of the dialog
// takes has that filter's name ("Enkesit", "CKS"), any other file its extension.
class FileTypeNames : public QFileIconProvider {
public:
    explicit FileTypeNames(const QString& filters) {
        static const QRegularExpression filter(QStringLiteral("^(.*?)\\s*\\((.*)\\)$"));
        for (const QString& one : filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = filter.match(one.trimmed());
            if (!match.hasMatch())
                continue;
            for (const QString& pattern : match.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                m_names.emplace_back(QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive), match.captured(1));
        }
    }

    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QString::fromUtf8("Klasör");
        for (const auto& [pattern, name] : m_names)
            if (pattern.match(info.fileName()).hasMatch())
                return name;
        return info.suffix().isEmpty() ? QStringLiteral("Dosya") : info.suffix().toUpper() + QString::fromUtf8(" dosyası");
    }

private:
    std::vector<std::pair<QRegularExpression, QString>> m_names;
};

QString runDialog(QWidget* parent, const FileRequest& request, QFileDialog::AcceptMode mode) {
    FileTypeNames types(request.filter);
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setIconProvider(&types);
    dialog.setAcceptMode(mode);
    // Like the save dialog, the open dialogs take a typed name without checking that it exists; the
    // readers decide what a missing file means.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty()) {
        QFileInfo proposed(request.fileName);
        if (proposed.isAbsolute())
            dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString QtFileChooser::openFile(QWidget* parent, const FileRequest& request) {
    return runDialog(parent, request, QFileDialog::AcceptOpen);
}

QString QtFileChooser::saveFile(QWidget* parent, const FileRequest& request) {
    return runDialog(parent, request, QFileDialog::AcceptSave);
}

} // namespace velkor
