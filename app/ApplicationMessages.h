#pragma once

#include "app/MessageSink.h"

#include <exception>
#include <string>
#include <vector>

namespace velkor {

// The application title: the main window's caption and the caption of plain messages and errors.
inline constexpr const char* kApplicationTitle = "NetCAD > XML";

// A plain message box (no icon) captioned with the application title.
void showNotice(MessageSink& sink, QWidget* parent, const QString& text);

// The general error handler: the error's text in an error box captioned with the application title;
// a full stop is added when the last character sorts after "." (a letter, a digit ...). A second line
// names the file and the line (or the byte of a drawing) where the error was met.
void showError(MessageSink& sink, QWidget* parent, const std::exception& error);

// The warnings of a run (UTF-8) in one warning box, one paragraph each; nothing without any.
void showWarnings(MessageSink& sink, QWidget* parent, const std::vector<std::string>& warnings);

// Runs one user action; an error escaping it is shown and the program goes on. Returns false then.
template <typename Action> bool runGuarded(MessageSink& sink, QWidget* parent, Action&& action) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        showError(sink, parent, error);
    }
    return false;
}

} // namespace velkor
