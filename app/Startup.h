#pragma once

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

// Takes the single-instance lock. When another copy holds it ("Program running!") or it cannot be
// taken ("Error memory allocation.") the message is shown, captioned "Velkor", and false returned.
bool checkSingleInstance(MessageSink& messages, const std::filesystem::path& lockFile);

// The program: fixed number format, single instance, the main window and its dialogs, the event
// loop. Returns the exit code.
int runVelkor(QApplication& application, FileChooser& files, MessageSink& messages);

} // namespace velkor
