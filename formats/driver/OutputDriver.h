#pragma once

#include "formats/driver/Feedback.h"
#include "model/Road.h"
#include "platform/TextSink.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

// One value a setting may take: the value, its caption in the window (UTF-8) and its command-line help.
struct SettingChoice {
    std::string value;
    std::string caption;
    std::string help;
};

// A setting of an output, offered by the command line as --NAME and by the window as a choice or a
// command: the document's layout, the GSI form, a picture's file.
struct OutputSetting {
    std::string name;      // "layout"
    std::string valueName; // "FORM", "FILE", "N"
    std::string help;      // for --help (English, as the rest of it)
    std::string caption;   // the window's name of a choice (UTF-8): "Belge biçimi"
    std::vector<SettingChoice> choices; // the values it may take; none: any
    bool namesFile = false;             // the value is a file the run writes
};

// The date and time a document carries: "YYYY-MM-DD" and "hh:mm:ss", UTC.
struct DocumentStamp {
    std::string date;
    std::string time;
};

// How a run writes: where the document goes (every other output is named from it unless a setting
// names its own file), the settings given (by name), and the time stamp of the documents.
struct OutputOptions {
    std::filesystem::path document;
    std::map<std::string, std::string> settings;
    DocumentStamp stamp;

    // The value given for a setting, or `fallback`.
    std::string setting(const std::string& name, const std::string& fallback = {}) const {
        const auto found = settings.find(name);
        return found == settings.end() ? fallback : found->second;
    }
};

// Where a driver writes its files: each is written whole under a temporary name and the run's files
// are all put in place together, or none.
class OutputFiles {
public:
    virtual ~OutputFiles() = default;
    // A sink for one of the driver's files; it is complete when the next one is opened or the driver
    // returns.
    virtual TextSink& open(const std::filesystem::path& path) = 0;
    void write(const std::filesystem::path& path, std::string_view bytes) { open(path).write(bytes); }
};

// A file format VELKOR writes: which files it writes for a road and how.
class OutputDriver {
public:
    virtual ~OutputDriver() = default;

    // A short name that does not change ("gsi").
    virtual std::string_view id() const = 0;
    // The settings it takes.
    virtual std::vector<OutputSetting> settings() const { return {}; }

    // The files it writes for the road under the options, in the order it writes them; none when the
    // options do not ask for it. Throws UsageError for settings that do not fit the road.
    virtual std::vector<std::filesystem::path> files(const Road& road, const OutputOptions& options) const = 0;
    // Files an earlier save of the same document left that this one does not replace and that would
    // be taken for part of it: they are removed once the new files stand.
    virtual std::vector<std::filesystem::path> staleFiles(const Road& road, const OutputOptions& options) const;
    // Files beside the ones it writes whose names belong to the same numbered series, whichever save
    // they are of (instrument files are named ALN00001.GSI ... for every road): a save that leaves one
    // of another road among its own would mix two roads.
    virtual std::vector<std::filesystem::path> seriesFiles(const Road& road, const OutputOptions& options) const;

    // Writes the files, in the order files() gives them. Throws Error.
    virtual void write(const Road& road, const OutputOptions& options, OutputFiles& out,
                       Feedback& feedback) const = 0;
};

} // namespace velkor
