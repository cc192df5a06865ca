/*
 * Carries a run from the files given to the files saved. placeFiles pairs each path with one input
 * driver. read checks the request, clears the work folder's GSI files and lets each driver fill
 * one Road, in the registry's order, before writing the NetCAD work files. write and writeOutput
 * plan every output, refuse unfit or clashing paths, lock the folders they touch and plan again
 * under the locks. They then commit the staged files together and remove stale ones. A document's
 * parts list records which files it owns, so that other documents' files are left alone.
 */
#include "pipeline/Pipeline.h"

#include "pipeline/DocumentParts.h"

#include "formats/gsi/Gsi.h"
#include "formats/landxml/LandXmlDrivers.h"
#include "formats/netcad/NetcadDrivers.h"
#include "formats/netcad/ReportKind.h"
#include "formats/netcad/WorkFile.h"
#include "platform/Error.h"
#include "platform/FileLock.h"
#include "platform/Files.h"
#include "platform/StagedFiles.h"
#include "platform/WorkFolder.h"
#include "text/Lines.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <new>
#include <set>

namespace velkor {

namespace {

// Builds an Error that carries the file it concerns, for the messages below.
Error fileError(const std::filesystem::path& file, const std::string& message) {
    Error error(message);
    error.setFile(file);
    return error;
}

// With the error_code overload, a failure to compare, such as a missing file, gives false, so a
// path not yet there never matches.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// Drivers are told apart by address, so this compares against the one design driver instance.
bool isDesign(const RequestInput& input) { return input.driver == &landXmlDesignDriver(); }

// A request holds every file at most once and each kind at most once; a design stands alone, and
// reports need their element table.
void checkRequest(const Registry& registry, const Request& request) {
    // An input whose driver the registry does not hold is refused. An input whose driver an
    // earlier input already used is refused with that driver's own message.
    for (std::size_t i = 0; i < request.inputs.size(); ++i) {
        const RequestInput& input = request.inputs[i];
        if (std::find(registry.inputs().begin(), registry.inputs().end(), input.driver) == registry.inputs().end())
            throw fileError(input.file, "Bu dosyanın biçimi okunamıyor.");
        for (std::size_t k = 0; k < i; ++k)
            if (request.inputs[k].driver == input.driver)
                throw UsageError(input.driver->secondFileMessage());
    }
    // Once any input is a design, every other input is refused. The message names its driver's
    // title and, when it has one, its option.
    const bool design = std::any_of(request.inputs.begin(), request.inputs.end(), isDesign);
    for (const RequestInput& input : request.inputs)
        if (design && !isDesign(input))
            throw UsageError("Bir LandXML tasarımı başka dosyalarla birlikte dönüştürülmez (" + input.driver->title() +
                             (input.driver->option().empty() ? "" : ", --" + std::string(input.driver->option())) +
                             ").");
    if (!design && !request.alignmentNames.empty())
        throw UsageError("Eksen adları yalnız bir LandXML tasarımı için verilir.");
    if (!design && !request.designProfiles.empty())
        throw UsageError("Tasarım boy kesiti yalnız bir LandXML tasarımı için seçilir.");
    // Without a design, the horizontal report must be among the inputs.
    if (!design && std::none_of(request.inputs.begin(), request.inputs.end(), [](const RequestInput& input) {
            return input.driver == &horizontalReportDriver();
        }))
        throw Error("Eleman tablosu (yatay güzergah raporu) verilmedi.");
}

// The work files of a NetCAD road as the original tools left them for saving.
void writeWorkFiles(const Road& road, const WorkFolder& folder) {
    // A LandXML design leaves no work files.
    if (road.source != RoadSource::NetcadReports)
        return;
    // Only the first alignment gets the work file and GSI files. The profile GSI is written only
    // when that alignment has a profile.
    if (!road.alignments.empty()) {
        const Alignment& alignment = road.alignments.front();
        folder.write(folder.workFile(), joinLines(workFileLines(alignment)));
        folder.write(folder.alignmentGsi(), joinLines(alignmentGsi(alignment, false)));
        if (alignment.profile)
            folder.write(folder.profileGsi(), joinLines(profileGsi(*alignment.profile)));
    }
    // The template GSI is streamed through a sink rather than built as joined lines.
    if (road.crossSections)
        folder.write(folder.templateGsi(), [&](TextSink& out) { writeTemplateGsi(*road.crossSections, out); });
}

// Refuses, before anything is written, outputs that are inputs: by path, and by device and inode.
void refuseInputsAsOutputs(const std::vector<std::filesystem::path>& inputs,
                           const std::vector<std::filesystem::path>& outputs) {
    // Every input is checked against every output. equivalent compares the files themselves, so a
    // hard link or another spelling of an input path is also refused.
    for (const auto& input : inputs)
        for (const auto& output : outputs)
            if (sameFile(input, output))
                throw fileError(input, "Girdi dosyasının üzerine yazılacaktı; hiçbir şey yazılmadı. Çıktı: " +
                                           utf8Of(output) + ", girdi: " + utf8Of(input));
}

// The driver's files, put in place together by the staged set.
class StagedOutputs : public OutputFiles {
public:
    // Adapts the staged set to the driver interface, so drivers' files land in staging rather than
    // in place.
    explicit StagedOutputs(StagedFiles& files) : m_files(files) {}
    TextSink& open(const std::filesystem::path& path) override { return m_files.open(path); }

private:
    StagedFiles& m_files;
};

} // namespace

// Keeps the file on the error so the message can name it.
UnrecognisedFileError::UnrecognisedFileError(const std::filesystem::path& file) : Error(kOnlyReportsAccepted) {
    setFile(file);
}

const InputDriver& identifyInput(const Registry& registry, const std::filesystem::path& file) {
    if (const InputDriver* driver = registry.identify(file))
        return *driver;
    // A file given without its kind is meant as a report: say why it is none.
    classifyReport(file);
    throw UnrecognisedFileError(file);
}

// Each file is checked first against the earlier files by equivalence, then against their drivers.
// The given order is kept.
Request placeFiles(const Registry& registry, const std::vector<std::filesystem::path>& files) {
    Request request;
    for (const std::filesystem::path& file : files) {
        for (const RequestInput& given : request.inputs)
            if (sameFile(given.file, file))
                throw fileError(file, "Aynı rapor iki kez verildi.");
        const InputDriver& driver = identifyInput(registry, file);
        for (const RequestInput& given : request.inputs)
            if (given.driver == &driver)
                throw fileError(file, driver.secondFileMessage());
        request.inputs.push_back({&driver, file});
    }
    return request;
}

Road read(const Registry& registry, const Request& request, Feedback& feedback) {
    checkRequest(registry, request);
    const WorkFolder folder(request.workFolder);
    // An empty work folder means no work files are read or written. Otherwise no input may be one
    // of the folder's files, and this is checked before the old GSI files are removed.
    if (!request.workFolder.empty()) {
        for (const RequestInput& input : request.inputs)
            refuseInputsAsOutputs({input.file}, folder.files());
        folder.removeGsiFiles();
    }
    Road road;
    // The registry's order, not the request's, decides the reading order, so a later driver sees
    // what earlier ones put into the road.
    for (const InputDriver* driver : registry.inputs())
        for (const RequestInput& input : request.inputs)
            if (input.driver == driver) {
                // Cancellation is checked before each input, not during it.
                feedback.checkCancelled();
                try {
                    driver->read(input.file, request, road, feedback);
                } catch (const std::bad_alloc&) {
                    throw fileError(input.file, "Error memory allocation.");
                }
                // A source is recorded only after its read succeeds. isInput and
                // refuseInputsAsOutputs later rely on this list.
                road.sources.push_back(input.file);
            }
    // The work files are written only after every input has been read.
    if (!request.workFolder.empty())
        writeWorkFiles(road, folder);
    return road;
}

std::filesystem::path proposedDocument(const Request& request) {
    // The first design or horizontal report, in request order, decides the name. With neither, the
    // path is empty.
    for (const RequestInput& input : request.inputs) {
        if (isDesign(input))
            return landXmlDocumentPath(input.file);
        if (input.driver != &horizontalReportDriver())
            continue;
        // The report's name with ".gec" for ".cks", then ".xml" for ".gec"; folder names stay.
        const std::string name = utf8Of(input.file.filename());
        std::string proposed = replaceAll(replaceAll(name, ".cks", ".gec", true), ".gec", ".xml", true);
        // A name with none of the three extensions gains .xml, so yol.txt becomes yol.txt.xml.
        if (replaceAll(proposed, ".xml", "", true) == proposed)
            proposed += ".xml";
        return input.file.parent_path() / pathFromUtf8(proposed);
    }
    return {};
}

// Stamps the document in UTC. A non-empty SOURCE_DATE_EPOCH replaces the clock for reproducible
// output, but it must be a whole non-negative decimal: 12x, -5 and an out-of-range value (errno
// set) are refused. An unset or empty value uses the current time.
DocumentStamp runStamp() {
    std::time_t now = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        char* end = nullptr;
        errno = 0;
        const long long seconds = std::strtoll(epoch, &end, 10);
        if (*end != '\0' || errno != 0 || seconds < 0)
            throw Error(std::string("SOURCE_DATE_EPOCH bir saniye sayısı değil: ") + epoch);
        now = static_cast<std::time_t>(seconds);
    }
    std::tm utc{};
#ifdef _WIN32
    ::gmtime_s(&utc, &now);
#else
    ::gmtime_r(&now, &utc);
#endif
    // The buffers hold the ten- and eight-character formats with room to spare.
    char date[32], time[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
    std::strftime(time, sizeof time, "%H:%M:%S", &utc);
    return {date, time};
}

// Renders the whole document into memory instead of a file.
std::string documentText(const Road& road, const OutputOptions& options, Feedback& feedback) {
    StringSink sink;
    writeDocument(road, options, sink, feedback);
    return std::move(sink.text());
}

namespace {

bool isInput(const Road& road, const std::filesystem::path& file) {
    return std::any_of(road.sources.begin(), road.sources.end(),
                       [&](const std::filesystem::path& input) { return sameFile(input, file); });
}

// symlink_status makes a dangling link count as present, so it is not taken for a free name.
bool isThere(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(file, error));
}

// The files the user names: the document, and the files of settings that name one (a picture).
std::vector<std::filesystem::path> namedFiles(const Registry& registry, const OutputOptions& options) {
    // The document comes first. Only settings marked namesFile with a non-empty value add a path.
    std::vector<std::filesystem::path> named{options.document};
    for (const OutputDriver* driver : registry.outputs())
        for (const OutputSetting& setting : driver->settings())
            if (setting.namesFile && !options.setting(setting.name).empty())
                named.push_back(pathFromUtf8(options.setting(setting.name)));
    return named;
}

// Two outputs of one run never share a file (a picture named like the document): one written twice
// would leave only the later, and the user asked for two. Paths are compared with their links
// resolved, in one pass however many files a road has.
void refuseOneFileTwice(const std::vector<std::filesystem::path>& files) {
    // Each path is made absolute and its links are resolved where the parts exist. On failure the
    // lexical normal form is used instead, so, for example, a/../b.xml and b.xml in the same
    // working folder are caught as one file.
    std::set<std::filesystem::path> seen;
    for (const auto& file : files) {
        std::error_code error;
        const std::filesystem::path real = std::filesystem::weakly_canonical(std::filesystem::absolute(file, error), error);
        if (!seen.insert(error ? file.lexically_normal() : real).second)
            throw UsageError("İki çıktı aynı dosyaya yazılacaktı: " + utf8Of(file) + "; her çıktıya ayrı bir ad verin.");
    }
}

// Outputs replace regular files only, in folders that exist and are not the system's.
void refuseUnfitPlaces(const std::vector<std::filesystem::path>& files) {
    // A missing output is allowed. An existing one must be a regular file, its folder must exist,
    // and the resolved folder must not be a system folder.
    for (const auto& file : files) {
        std::error_code error;
        const auto status = std::filesystem::status(file, error);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
            throw fileError(file, utf8Of(file) + " var ve bir dosya değil (" +
                                      (std::filesystem::is_directory(status) ? "bir klasör" : "bir aygıt ya da boru") +
                                      "); üzerine yazılmaz. Hiçbir şey yazılmadı.");
        const std::filesystem::path folder = folderOf(file);
        if (!std::filesystem::is_directory(folder, error))
            throw fileError(file, "Çıktı klasörü yok: " + utf8Of(folder) + " (" + utf8Of(file.filename()) +
                                      " için). Hiçbir şey yazılmadı.");
        const std::filesystem::path real = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, error), error);
        if (isSystemFolder(error ? folder : real))
            throw fileError(file, utf8Of(file) + " bir sistem klasöründe (" + utf8Of(real) +
                                      "); oraya yazılmaz. Hiçbir şey yazılmadı.");
    }
}

// The document's own files that another document of the folder lists.
void refuseOtherDocumentsFiles(const std::filesystem::path& document, const std::vector<std::filesystem::path>& owned) {
    // An owned file is refused only if another document's list names it and it is present. A name
    // listed elsewhere but absent does not block the save.
    const auto owners = otherDocumentsParts(document);
    for (const auto& file : owned) {
        const auto owner = owners.find(utf8Of(file.filename()));
        if (owner != owners.end() && isThere(file))
            throw fileError(file, utf8Of(file.filename()) + " başka bir belgenin (" + owner->second +
                                      ") dosyası; üzerine yazılmadı. Belgeyi başka bir klasöre kaydedin ya da " +
                                      owner->second + " ile dosyalarını kaldırın. Hiçbir şey yazılmadı.");
    }
}

// One lock per folder written into, taken in one order so that two runs never wait for each other.
std::vector<FileLock> lockFolders(const std::vector<std::filesystem::path>& files) {
    // Folders are deduplicated by the UTF-8 text of their resolved paths. Sorting fixes the
    // locking order, so two runs cannot each hold one lock while waiting for the other's.
    std::set<std::string> folders;
    std::vector<std::filesystem::path> order;
    for (const auto& file : files) {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::weakly_canonical(std::filesystem::absolute(folderOf(file)), error);
        if (folders.insert(utf8Of(folder)).second)
            order.push_back(folder);
    }
    std::sort(order.begin(), order.end());
    std::vector<FileLock> locks;
    for (const auto& folder : order)
        locks.push_back(FileLock::forFolder(folder));
    return locks;
}

} // namespace

std::vector<FileLock> lockRunFolders(const Registry& registry, const OutputOptions& options,
                                     const std::filesystem::path& workFolder) {
    // A folder that is not there is refused by write() with its own message.
    std::vector<std::filesystem::path> places;
    // Files whose folder does not exist take no lock here.
    for (const auto& file : namedFiles(registry, options))
        if (std::filesystem::is_directory(folderOf(file)))
            places.push_back(file);
    // The work folder is passed as a path inside it, so that it is the folder locked.
    places.push_back(workFolder / ".");
    return lockFolders(places);
}

// On Windows nothing counts as a system folder. Elsewhere, an absolute path counts when its normal
// form lies in /dev, /proc or /sys, so /proc/../proc/x counts. A relative dev/x does not, because
// its first part is not the root.
bool isSystemFolder(const std::filesystem::path& folder) {
#ifdef _WIN32
    (void)folder;
    return false;
#else
    const std::filesystem::path normal = folder.lexically_normal();
    for (const char* name : {"dev", "proc", "sys"}) {
        auto part = normal.begin();
        if (part != normal.end() && *part == "/" && ++part != normal.end() && *part == name)
            return true;
    }
    return false;
#endif
}

// files collects every driver's outputs. owned is the subset the user did not name, so the
// document and named pictures are excluded, compared as written. stale comes from the earlier list
// when there is one, otherwise from the drivers' guesses.
PlannedOutputs plannedOutputs(const Registry& registry, const Road& road, const OutputOptions& options) {
    PlannedOutputs planned;
    std::vector<std::filesystem::path> driverStale;
    for (const OutputDriver* driver : registry.outputs()) {
        const auto files = driver->files(road, options);
        planned.files.insert(planned.files.end(), files.begin(), files.end());
        const auto stale = driver->staleFiles(road, options);
        driverStale.insert(driverStale.end(), stale.begin(), stale.end());
    }
    const auto named = namedFiles(registry, options);
    for (const auto& file : planned.files)
        if (std::none_of(named.begin(), named.end(), [&](const std::filesystem::path& n) { return n == file; }))
            planned.owned.push_back(file);
    // A list from an earlier save says what was the document's; without one, the drivers' names do.
    const auto listed = listedParts(options.document);
    const auto others = otherDocumentsParts(options.document);
    const std::set<std::filesystem::path> written(planned.files.begin(), planned.files.end());
    // A candidate becomes stale only if it is not rewritten, is present, is not an input and is
    // listed by no other document.
    for (const auto& file : listed ? *listed : driverStale)
        if (written.count(file) == 0 && isThere(file) && !isInput(road, file) &&
            others.count(utf8Of(file.filename())) == 0)
            planned.stale.push_back(file);
    const std::set<std::filesystem::path> removed(planned.stale.begin(), planned.stale.end());
    // Series files neither rewritten nor removed are only reported. Sorting keeps the warning's
    // order stable.
    for (const OutputDriver* driver : registry.outputs())
        for (const auto& file : driver->seriesFiles(road, options))
            if (written.count(file) == 0 && removed.count(file) == 0)
                planned.mixed.push_back(file);
    std::sort(planned.mixed.begin(), planned.mixed.end());
    refuseOneFileTwice(planned.files);
    return planned;
}

// An empty road of the right source lets drivers name their files, and so refuse unfit settings
// and clashing names, before anything is read.
void checkSettings(const Registry& registry, const Request& request, const OutputOptions& options) {
    Road road;
    road.source = std::any_of(request.inputs.begin(), request.inputs.end(), isDesign) ? RoadSource::LandXmlDesign
                                                                                     : RoadSource::NetcadReports;
    // The drivers refuse settings that do not fit while they name their files.
    std::vector<std::filesystem::path> files;
    for (const OutputDriver* driver : registry.outputs())
        for (auto& file : driver->files(road, options))
            files.push_back(std::move(file));
    refuseOneFileTwice(files);
}

namespace {

// Writes the registry's outputs all or nothing under the locks of their folders. A save of the
// document also removes its stale files and writes the list of its files; a save of one driver's
// files (a stakeout list beside a saved document) leaves the document's files and list alone.
OutputSet writeLocked(const Registry& registry, const Road& road, const OutputOptions& options, bool documentSave,
                      Feedback& feedback) {
    feedback.progress(RunStep::Saving, -1);
    // Saving the document needs a real file name. A path ending in a folder, . or .. is refused.
    if (documentSave && (options.document.filename().empty() || options.document.filename() == "." ||
                         options.document.filename() == ".."))
        throw UsageError("Belgenin adı bir dosya adı olmalı, klasör değil: " + utf8Of(options.document));
    const auto refuse = [&](const PlannedOutputs& planned) {
        refuseInputsAsOutputs(road.sources, planned.files);
        refuseUnfitPlaces(planned.files);
    };
    // The first plan, made without locks, catches refusals before waiting on any lock.
    const PlannedOutputs unlocked = plannedOutputs(registry, road, options);
    refuse(unlocked);
    const std::filesystem::path partsList = partsListOf(options.document);
    std::vector<std::filesystem::path> places = unlocked.files;
    // The parts list's folder is locked too, since the list is written with the outputs.
    if (documentSave)
        places.push_back(partsList);
    const std::vector<FileLock> locks = lockFolders(places);
    // Planned again under the locks: another run may have saved meanwhile.
    PlannedOutputs planned = plannedOutputs(registry, road, options);
    refuse(planned);
    // Saving a single driver's files removes nothing and skips the ownership checks.
    if (!documentSave)
        planned.stale.clear();
    if (documentSave)
        refuseOtherDocumentsFiles(options.document, planned.owned);
    // Files of the same numbered series that belong to no save only produce a warning; the save
    // goes on.
    if (documentSave && !planned.mixed.empty()) {
        std::string names;
        for (const auto& file : planned.mixed)
            names += (names.empty() ? "" : ", ") + utf8Of(file.filename());
        feedback.warning(utf8Of(folderOf(options.document)) + " klasöründe bu kayda ait olmayan, aynı biçimde " +
                         "numaralı dosyalar kalıyor (" + names + "): iki yolun dosyaları karışmasın diye her yolu " +
                         "ayrı klasöre kaydedin.");
    }
    std::vector<std::filesystem::path> touched = planned.files;
    touched.insert(touched.end(), planned.stale.begin(), planned.stale.end());
    if (documentSave)
        touched.push_back(partsList);
    // Clears anything StagedFiles left from an earlier run for every path about to be written or
    // removed.
    StagedFiles::removeLeftovers(touched);

    StagedFiles files;
    StagedOutputs out(files);
    for (const OutputDriver* driver : registry.outputs())
        driver->write(road, options, out, feedback);
    // The list is opened last, after every driver's files, so it comes last in the committed
    // files, where pop_back drops it.
    if (documentSave)
        files.open(partsList).write(partsListText(planned.owned));
    // This is the last point where cancelling leaves every existing file untouched.
    feedback.checkCancelled();
    // The staged files are put in place and the stale ones removed. Removals that fail come back
    // in notRemoved.
    const CommittedFiles committed = files.commit(planned.stale);
    OutputSet set;
    set.written = committed.written;
    if (documentSave)
        set.written.pop_back(); // the list is no output
    set.notRemoved = committed.notRemoved;
    // A stale file counts as removed unless commit reported a problem with it.
    for (const auto& file : planned.stale)
        if (std::none_of(set.notRemoved.begin(), set.notRemoved.end(),
                         [&](const FileProblem& problem) { return problem.file == file; }))
            set.removed.push_back(file);
    return set;
}

} // namespace

OutputSet write(const Registry& registry, const Road& road, const OutputOptions& options, Feedback& feedback) {
    return writeLocked(registry, road, options, true, feedback);
}

// An unknown driver id is a usage error. The chosen driver runs alone through a one-driver
// registry, and when it names no files for this road, nothing is locked or written.
OutputSet writeOutput(const Registry& registry, std::string_view driverId, const Road& road,
                      const OutputOptions& options, Feedback& feedback) {
    const auto driver = std::find_if(registry.outputs().begin(), registry.outputs().end(),
                                     [&](const OutputDriver* d) { return d->id() == driverId; });
    if (driver == registry.outputs().end())
        throw UsageError("Bilinmeyen çıktı: " + std::string(driverId));
    const Registry one(registry.inputs(), {*driver});
    if ((*driver)->files(road, options).empty())
        return {};
    return writeLocked(one, road, options, false, feedback);
}

} // namespace velkor
