#include "pipeline/Pipeline.h"

#include "formats/gsi/Gsi.h"
#include "formats/landxml/LandXmlDrivers.h"
#include "formats/netcad/NetcadDrivers.h"
#include "formats/netcad/ReportKind.h"
#include "formats/netcad/WorkFile.h"
#include "platform/Error.h"
#include "platform/FileLock.h"
#include "platform/StagedFiles.h"
#include "platform/WorkFolder.h"
#include "text/Lines.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace velkor {

namespace {

Error fileError(const std::filesystem::path& file, const std::string& message) {
    Error error(message);
    error.setFile(file);
    return error;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

bool isDesign(const RequestInput& input) { return input.driver == &landXmlDesignDriver(); }

// A request holds every file at most once and each kind at most once; a design stands alone, and
// reports need their element table.
void checkRequest(const Registry& registry, const Request& request) {
    for (std::size_t i = 0; i < request.inputs.size(); ++i) {
        const RequestInput& input = request.inputs[i];
        if (std::find(registry.inputs().begin(), registry.inputs().end(), input.driver) == registry.inputs().end())
            throw fileError(input.file, "Bu dosyanın biçimi okunamıyor.");
        for (std::size_t k = 0; k < i; ++k)
            if (request.inputs[k].driver == input.driver)
                throw UsageError(input.driver->secondFileMessage());
    }
    const bool design = std::any_of(request.inputs.begin(), request.inputs.end(), isDesign);
    if (design && request.inputs.size() > 1)
        throw UsageError("Bir LandXML tasarımı başka dosyalarla birlikte dönüştürülmez.");
    if (!design && !request.alignmentNames.empty())
        throw UsageError("Eksen adları yalnız bir LandXML tasarımı için verilir.");
    if (!design && std::none_of(request.inputs.begin(), request.inputs.end(), [](const RequestInput& input) {
            return input.driver == &horizontalReportDriver();
        }))
        throw Error("Eleman tablosu (yatay güzergah raporu) verilmedi.");
}

// The work files of a NetCAD road as the original tools left them for saving.
void writeWorkFiles(const Road& road, const WorkFolder& folder) {
    if (road.source != RoadSource::NetcadReports)
        return;
    if (!road.alignments.empty()) {
        const Alignment& alignment = road.alignments.front();
        folder.write(folder.workFile(), joinLines(workFileLines(alignment)));
        folder.write(folder.alignmentGsi(), joinLines(alignmentGsi(alignment, false)));
        if (alignment.profile)
            folder.write(folder.profileGsi(), joinLines(profileGsi(*alignment.profile)));
    }
    if (road.crossSections)
        folder.write(folder.templateGsi(), joinLines(templateGsi(*road.crossSections)));
}

// Refuses, before anything is written, outputs that are inputs: by path, and by device and inode.
void refuseInputsAsOutputs(const std::vector<std::filesystem::path>& inputs,
                           const std::vector<std::filesystem::path>& outputs) {
    for (const auto& input : inputs)
        for (const auto& output : outputs)
            if (sameFile(input, output))
                throw fileError(input, "Girdi dosyasının üzerine yazılacaktı; hiçbir şey yazılmadı. Çıktı: " +
                                           output.string() + ", girdi: " + input.string());
}

// The driver's files, put in place together by the staged set.
class StagedOutputs : public OutputFiles {
public:
    explicit StagedOutputs(StagedFiles& files) : m_files(files) {}
    TextSink& open(const std::filesystem::path& path) override { return m_files.open(path); }

private:
    StagedFiles& m_files;
};

} // namespace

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
    if (!request.workFolder.empty()) {
        for (const RequestInput& input : request.inputs)
            refuseInputsAsOutputs({input.file}, folder.files());
        folder.removeGsiFiles();
    }
    Road road;
    for (const InputDriver* driver : registry.inputs())
        for (const RequestInput& input : request.inputs)
            if (input.driver == driver) {
                feedback.checkCancelled();
                driver->read(input.file, request, road, feedback);
                road.sources.push_back(input.file);
            }
    if (!request.workFolder.empty())
        writeWorkFiles(road, folder);
    return road;
}

std::filesystem::path proposedDocument(const Request& request) {
    for (const RequestInput& input : request.inputs) {
        if (isDesign(input))
            return landXmlDocumentPath(input.file);
        if (input.driver != &horizontalReportDriver())
            continue;
        // The report's name with ".gec" for ".cks", then ".xml" for ".gec"; folder names stay.
        const std::string name = input.file.filename().string();
        std::string proposed = replaceAll(replaceAll(name, ".cks", ".gec", true), ".gec", ".xml", true);
        if (replaceAll(proposed, ".xml", "", true) == proposed)
            proposed += ".xml";
        return input.file.parent_path() / proposed;
    }
    return {};
}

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
    char date[32], time[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
    std::strftime(time, sizeof time, "%H:%M:%S", &utc);
    return {date, time};
}

std::string documentText(const Road& road, const OutputOptions& options, Feedback& feedback) {
    StringSink sink;
    writeDocument(road, options, sink, feedback);
    return std::move(sink.text());
}

PlannedOutputs plannedOutputs(const Registry& registry, const Road& road, const OutputOptions& options) {
    PlannedOutputs planned;
    for (const OutputDriver* driver : registry.outputs()) {
        for (const auto& file : driver->files(road, options)) {
            // Two outputs of one run never share a file (a picture named like the document).
            for (const auto& other : planned.files)
                if (file.lexically_normal() == other.lexically_normal() || sameFile(file, other))
                    throw UsageError("İki çıktı aynı dosyaya yazılacaktı: " + file.string());
            planned.files.push_back(file);
        }
        // An input is never taken for a stale part of the document.
        for (const auto& stale : driver->staleFiles(road, options))
            if (std::none_of(road.sources.begin(), road.sources.end(),
                             [&](const std::filesystem::path& input) { return sameFile(input, stale); }))
                planned.stale.push_back(stale);
    }
    return planned;
}

namespace {

// Writes the registry's outputs all or nothing under the lock of `lockedName`.
OutputSet writeLocked(const Registry& registry, const Road& road, const OutputOptions& options,
                      const std::filesystem::path& lockedName, Feedback& feedback) {
    feedback.progress(RunStep::Saving, -1);
    refuseInputsAsOutputs(road.sources, plannedOutputs(registry, road, options).files);
    const FileLock lock = FileLock::forOutput(lockedName);
    // Planned again under the lock: another run may have saved meanwhile.
    const PlannedOutputs planned = plannedOutputs(registry, road, options);
    StagedFiles files;
    StagedOutputs out(files);
    for (const OutputDriver* driver : registry.outputs())
        driver->write(road, options, out, feedback);
    feedback.checkCancelled();
    OutputSet set;
    set.written = files.commit(planned.stale);
    set.removed = planned.stale;
    return set;
}

} // namespace

OutputSet write(const Registry& registry, const Road& road, const OutputOptions& options, Feedback& feedback) {
    return writeLocked(registry, road, options, options.document, feedback);
}

OutputSet writeOutput(const Registry& registry, std::string_view driverId, const Road& road,
                      const OutputOptions& options, Feedback& feedback) {
    const auto driver = std::find_if(registry.outputs().begin(), registry.outputs().end(),
                                     [&](const OutputDriver* d) { return d->id() == driverId; });
    if (driver == registry.outputs().end())
        throw UsageError("Bilinmeyen çıktı: " + std::string(driverId));
    const Registry one(registry.inputs(), {*driver});
    const std::vector<std::filesystem::path> files = (*driver)->files(road, options);
    if (files.empty())
        return {};
    return writeLocked(one, road, options, files.front(), feedback);
}

} // namespace velkor
