#pragma once

#include "formats/driver/Feedback.h"
#include "formats/driver/OutputDriver.h"
#include "formats/driver/Request.h"
#include "model/Road.h"
#include "platform/Error.h"
#include "platform/FileLock.h"
#include "platform/StagedFiles.h"
#include "pipeline/Registry.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace velkor {

// A conversion is a request, read into one road, then the road written by every output driver:
//   Road road = read(registry, request, feedback);
//   OutputSet written = write(registry, road, options, feedback);
// Nothing is asked during a run; the feedback carries progress, warnings and cancelling.

// A file that no format recognises; its message is the report dialog's "Sadece Eleman Tablosu ve Düşey
// tanım kabul edilir.", since a file given without its kind is meant as a report.
class UnrecognisedFileError : public Error {
public:
    explicit UnrecognisedFileError(const std::filesystem::path& file);
};

// The driver that reads a file given without its kind: the first of the registry that recognises its
// content. Throws Error, with the file, for a file that cannot be read or is too short for a report,
// and UnrecognisedFileError.
const InputDriver& identifyInput(const Registry& registry, const std::filesystem::path& file);

// Files given without saying what they are (on the command line, dropped, opened together), each
// with the first driver of the registry that recognises it by its content. Throws Error naming the
// file for one that no driver recognises (a report that cannot be read says why), one given twice, and
// a second file of a kind.
Request placeFiles(const Registry& registry, const std::vector<std::filesystem::path>& files);

// Reads every input of the request into one road, in the registry's order. With a work folder, the
// work files (tmp.cks, tmp.gec, tmp.kse, aln.gsi, prf.gsi, crs.gsi) are written there; GSI work files
// of an earlier run are removed first. Throws UsageError for a request that does not hold together,
// Error with the file and its place, and CancelledError.
Road read(const Registry& registry, const Request& request, Feedback& feedback);

// The name proposed for the document: the horizontal report's name with ".xml" for ".cks" in its own
// folder (a name still without ".xml" gets it appended); for a design, its name with ".velkor.xml".
std::filesystem::path proposedDocument(const Request& request);

// The date and time a run's documents carry: now, or the moment SOURCE_DATE_EPOCH gives (seconds since
// 1970, for output that does not change from run to run). Throws Error for a SOURCE_DATE_EPOCH that is
// not such a number.
DocumentStamp runStamp();

// The document of the road under the options, as the view shows it: Windows-1254 text with CR LF line
// ends (the saved file is its UTF-8 form). Throws CancelledError once the run was cancelled.
std::string documentText(const Road& road, const OutputOptions& options, Feedback& feedback);

// The files a save of the road writes; those among them that the document owns (named after it
// rather than by the user: its work-file copy, its GSI files); and the files of an earlier save of
// the same document that this one makes stale: those its list names (see DocumentParts.h) and this
// save does not write, or for a save that left no list, what the drivers take for its parts. An input
// and a file another document lists are never stale. Throws UsageError for settings that do not fit
// the road.
// And the files of the same numbered series that it would leave beside its own (another road's
// instrument files): saved there, two roads' files would be numbered as one.
struct PlannedOutputs {
    std::vector<std::filesystem::path> files;
    std::vector<std::filesystem::path> owned;
    std::vector<std::filesystem::path> stale;
    std::vector<std::filesystem::path> mixed;
};
PlannedOutputs plannedOutputs(const Registry& registry, const Road& road, const OutputOptions& options);

// Throws UsageError for settings that do not fit the inputs of the request (a picture or a record
// limit for inputs that have none), before anything is read.
void checkSettings(const Registry& registry, const Request& request, const OutputOptions& options);

// What a save wrote, in order; what it removed; and stale files it could not remove, with why.
struct OutputSet {
    std::vector<std::filesystem::path> written;
    std::vector<std::filesystem::path> removed;
    std::vector<FileProblem> notRemoved;
};

// Writes every output of the road, all or nothing, holding the lock of every folder it writes into:
// every file is written whole under a temporary name and all are put in place together; then the
// stale files of an earlier save of the document are removed, and the list of the document's files
// written with the rest. Before anything is written, refuses (Error, naming the file) a save that
// would write over or remove one of the road's inputs, write over another document's file, write one
// file twice (UsageError), write over something that is not a regular file (a device, a pipe, a
// folder), or write into a system folder (/dev, /proc, /sys) or a folder that does not exist.
// Temporary files that a killed run left beside the files are removed first. Throws Error (nothing is
// changed), IncompleteSaveError (see StagedFiles::commit), UsageError and CancelledError.
OutputSet write(const Registry& registry, const Road& road, const OutputOptions& options, Feedback& feedback);

// Writes the files of one output driver (by its id) for the road as write() writes all of them: whole
// or not at all, never over an input, under the locks of their folders; the document, its files and
// its list are left alone. Nothing when the options ask that driver for no file. Throws as write() does, and
// UsageError for an id the registry does not have.
OutputSet writeOutput(const Registry& registry, std::string_view driverId, const Road& road,
                      const OutputOptions& options, Feedback& feedback);

// Locks, in one order and for as long as the result is kept, the work folder and the existing folders
// that a run with these options writes into (write() then takes them again without waiting). For a run
// that holds its own work folder: had it waited for an output folder only at write(), two runs whose
// work and output folders are each other's would wait for each other for ever.
std::vector<FileLock> lockRunFolders(const Registry& registry, const OutputOptions& options,
                                     const std::filesystem::path& workFolder);

// True for a folder of the system's devices and kernel views (/dev, /proc, /sys and below): nothing
// is saved there.
bool isSystemFolder(const std::filesystem::path& folder);

} // namespace velkor
