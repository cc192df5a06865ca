#include "app/FileChooser.h"

#include <QFileDialog>
#include <QFileInfo>

namespace velkor {

namespace {

QString runDialog(QWidget* parent, const FileRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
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
