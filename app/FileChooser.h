#pragma once

#include <QString>

class QWidget;

namespace velkor {

// What a file dialog is asked for.
struct FileRequest {
    QString title;
    QString filter;        // "CKS (*.cks)"
    QString folder;        // starting folder; empty: the dialog's own choice
    QString fileName;      // proposed file (full path or name)
    QString defaultSuffix; // appended to a typed name without one
};

// The program's file dialogs; tests replace them. An empty result means the user cancelled.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual QString openFile(QWidget* parent, const FileRequest& request) = 0;
    // Never asks before replacing an existing file.
    virtual QString saveFile(QWidget* parent, const FileRequest& request) = 0;
};

// The standard Qt file dialogs.
class QtFileChooser : public FileChooser {
public:
    QString openFile(QWidget* parent, const FileRequest& request) override;
    QString saveFile(QWidget* parent, const FileRequest& request) override;
};

} // namespace velkor
