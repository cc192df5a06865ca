#pragma once

#include <QStringList>

#include <filesystem>

class QApplication;

namespace velkor {

class FileChooser;
class MessageSink;

// Name of the single-instance lock file in the work-file folder.
inline constexpr const char* kInstanceName = "VelkorCMap";

// Numbers are read and written with "." whatever the user's regional settings: the Qt default
// locale and the C library's LC_NUMERIC become "C".
void fixNumberFormat();

// Takes the single-instance lock. When another copy holds it, `files` are handed over to that copy
// (which comes to the front and opens them) and "Program running!" is shown; when the lock cannot be
// taken, "Error memory allocation.". Either message is captioned "Velkor", and false returned.
bool checkSingleInstance(MessageSink& messages, const std::filesystem::path& lockFile, const QStringList& files = {});

// Qt's own texts (standard dialogs and buttons) in Turkish, when Qt's translations are installed.
void loadTurkishTranslations(QApplication& application);

// The program: fixed number format, single instance, the main window and its dialogs, the event
// loop. Files given on the command line (as a file manager starts it) open the report dialog with
// them. Returns the exit code.
int runVelkor(QApplication& application, FileChooser& files, MessageSink& messages);

} // namespace velkor
