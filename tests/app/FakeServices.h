#pragma once

#include "app/FileChooser.h"
#include "app/MessageSink.h"

#include <QApplication>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velkor::test {

// File dialogs that answer from a queue (an empty queue answers "cancelled") and remember what
// they were asked.
class FakeFileChooser : public FileChooser {
public:
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::vector<FileRequest> openRequests;
    std::vector<FileRequest> saveRequests;

    QString openFile(QWidget*, const FileRequest& request) override {
        openRequests.push_back(request);
        return next(openAnswers);
    }
    QString saveFile(QWidget*, const FileRequest& request) override {
        saveRequests.push_back(request);
        return next(saveAnswers);
    }

private:
    static QString next(std::deque<QString>& answers) {
        if (answers.empty())
            return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

struct ShownMessage {
    MessageIcon icon;
    std::string caption; // UTF-8
    std::string text;    // UTF-8
};

// Message boxes and beeps, recorded instead of shown.
class FakeMessageSink : public MessageSink {
public:
    std::vector<ShownMessage> messages;
    std::vector<std::string> questions; // UTF-8
    std::deque<bool> answers;           // an empty queue answers Evet
    int beeps = 0;

    bool ask(QWidget*, const QString&, const QString& text) override {
        questions.push_back(text.toStdString());
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void showMessage(QWidget*, MessageIcon icon, const QString& caption, const QString& text) override {
        messages.push_back({icon, caption.toStdString(), text.toStdString()});
    }
    void beep() override { ++beeps; }
};

// Runs `action` on the modal dialog of type T as soon as it is shown (modal dialogs run their own
// event loop, so the test acts from inside it). Gives up after about ten seconds; a timer still
// waiting when the tests end goes with the application.
template <typename T> void onModal(std::function<void(T*)> action) {
    auto* timer = new QTimer(QApplication::instance());
    auto attempts = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action, attempts] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        } else if (++*attempts > 2000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(5);
}

} // namespace velkor::test
