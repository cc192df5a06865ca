#pragma once

#include <QString>

class QWidget;

namespace velkor {

enum class MessageIcon { None, Information, Warning, Error };

// Message boxes and the beep; tests replace them.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // A modal message box with an OK button.
    virtual void showMessage(QWidget* parent, MessageIcon icon, const QString& caption,
                             const QString& text) = 0;
    virtual void beep() = 0;
    // A question with Evet and Hayır; true for Evet.
    virtual bool ask(QWidget* parent, const QString& caption, const QString& text) = 0;
};

// QMessageBox and QApplication::beep.
class QtMessageSink : public MessageSink {
public:
    void showMessage(QWidget* parent, MessageIcon icon, const QString& caption, const QString& text) override;
    void beep() override;
    bool ask(QWidget* parent, const QString& caption, const QString& text) override;
};

} // namespace velkor
