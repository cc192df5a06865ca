#pragma once

#include "pipeline/Conversion.h"
#include "platform/TextSink.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace velkor {

// The files of one result, saved all or nothing: each is first written completely under a temporary
// name in its destination folder, and only when all are written are they renamed into place. Until
// then (an error, or the set destroyed without commit) the temporary files are removed and whatever
// was there before stays as it was.
class SaveSet {
public:
    SaveSet();
    ~SaveSet();
    SaveSet(const SaveSet&) = delete;
    SaveSet& operator=(const SaveSet&) = delete;

    // A sink for a LandXML document bound for `path`: Windows-1254 text in, UTF-8 out, every line
    // ended by CR LF. Throws Error when the temporary file cannot be created.
    TextSink& document(const std::filesystem::path& path);

    // Writes `bytes` for `path`. Throws Error when they cannot be written.
    void add(const std::filesystem::path& path, const std::string& bytes);

    // Moves every file into place, then removes `obsolete` files (parts of an earlier result that the
    // new one does not replace). Returns the paths in the order they were added.
    std::vector<std::filesystem::path> commit(const std::vector<std::filesystem::path>& obsolete = {});

private:
    struct Staged;
    std::vector<std::unique_ptr<Staged>> m_files;
};

// The document's text as saved: UTF-8, the Windows-1254 text's lines each ended by CR LF.
std::string savedDocumentText(const std::string& document);

// Splits GSI records into saved parts, each headed by the header record and holding at most 91 data
// records; a last part may hold the header only.
std::vector<std::vector<std::string>> gsiParts(const std::vector<std::string>& records);

// The GSI files' form: the numbered parts NetCAD users know (aln_1NAME.gsi ..., at most 91 records
// each), or the instrument files (ALN00001.GSI ...) split, if at all, at `maxRecords` records.
enum class GsiForm { Exact, Instrument };
struct GsiOptions {
    GsiForm form = GsiForm::Exact;
    std::size_t maxRecords = 0; // instrument files: 0 for no limit
};

// Stages the rest of a result beside `chosen`: the cleaned work-file copy (.gec) and the GSI files in
// the chosen form (exact parts: at most 91 records after the header each, curve signs passed on to
// their transitions). Returns, besides, the exact parts of an earlier save with the same name that
// this one does not replace. Throws Error, before anything is staged, for a result the instrument
// form cannot hold.
std::vector<std::filesystem::path> stageResultFiles(const ConversionResult& result,
                                                    const std::filesystem::path& chosen, SaveSet& files,
                                                    const GsiOptions& gsi = {});

// The name of the work-file copy: the chosen name with ".xml" (any case) replaced by ".gec"; a name
// without ".xml" gets ".gec" appended so the copy never replaces the document.
std::filesystem::path workFileCopyName(const std::filesystem::path& chosen);

// Refuses, before anything is written, a run or a save that would write over one of its inputs: the
// document, its work-file copy, a GSI part beside it, a work file, or one of `moreOutputs` (a picture).
// Throws Error naming both files.
void refuseInputsAsOutputs(const std::vector<std::filesystem::path>& inputs, const std::filesystem::path& document,
                           const WorkFolder& folder, const std::vector<std::filesystem::path>& moreOutputs = {});

// Saves a result whose document is held in memory: document, work-file copy and GSI parts, all or
// nothing. Then removes the GSI files from the work folder unless `keepGsiFiles`. Returns the paths
// written. Throws Error when a file cannot be written; nothing is changed then.
std::vector<std::filesystem::path> saveResults(const std::string& document, const ConversionResult& result,
                                               const std::filesystem::path& chosen, const WorkFolder& folder,
                                               bool keepGsiFiles = false, const GsiOptions& gsi = {});

} // namespace velkor
