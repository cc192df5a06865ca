/*
 * Turns the reports given for a conversion into the work file tmp.gec. assignReports sorts the
 * paths into the horizontal and vertical slots by their third line. importReports then reads each
 * report, writes its raw copy and appends its section to the shared WorkLines. The work file is
 * rewritten after every stage, so a failure leaves it holding the sections finished so far. The
 * proposed document names come from the horizontal report's name by swapping extensions.
 */
#include "formats/netcad/ReportImport.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "text/Lines.h"
#include "text/Encoding.h"
#include "formats/netcad/HorizontalReport.h"
#include "text/ReportText.h"
#include "formats/netcad/VerticalReport.h"

namespace velkor {

namespace {

// Third-line headers: "³ELEMAN ³" of the element table, "³  Eğim (%)  ³" of the vertical definition.
const std::string kElementTableHeader = "\xB3"
                                        "ELEMAN \xB3";
const std::string kVerticalReportHeader = "\xB3  E\xF0im (%)  \xB3";

Error fileError(const std::filesystem::path& path, const std::string& message) {
    Error error(message);
    error.setFile(path);
    return error;
}

// The lines of a report, read once; its copy tmp.cks is written from the same bytes.
std::vector<std::string> readReport(const std::filesystem::path& report, const WorkFolder& folder) {
    // The file is read without a size limit. The copy is written from the raw bytes before
    // decoding, and decoding runs inside inFile so its errors name the report.
    std::string bytes = readInputFile(report);
    folder.write(folder.reportCopy(), bytes);
    return splitLines(inFile(report, [&] { return inputText(std::move(bytes)); }));
}

// After a failing element row the lines before it stay in the work file; the row's error is the one
// reported, also when the work file cannot be written.
void saveUnfinishedWorkFile(const WorkFolder& folder, const WorkLines& lines) {
    // Any Error from the write is swallowed, so the rethrown row error is what the caller sees.
    try {
        folder.write(folder.workFile(), joinLines(lines.text));
    } catch (const Error&) {
    }
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    // The error_code overload makes a pair that cannot be compared, such as a path that does not
    // exist, count as different instead of throwing.
    return std::filesystem::equivalent(a, b, error);
}

} // namespace

ReportKind classifyReport(const std::filesystem::path& path) {
    // The whole file is read and decoded to classify it. Fewer than three lines is an error
    // because the third line decides the kind.
    const std::vector<std::string> lines = splitLines(inFile(path, [&] { return inputText(readInputFile(path)); }));
    if (lines.size() < 3)
        throw fileError(path, "NetCAD raporu en az üç satırdır; bu dosyada " + std::to_string(lines.size()) +
                                  " satır var.");
    // The element-table header is tested first, so a third line holding both headers counts as
    // horizontal.
    if (contains(lines[2], kElementTableHeader))
        return ReportKind::Horizontal;
    if (contains(lines[2], kVerticalReportHeader))
        return ReportKind::Vertical;
    return ReportKind::Neither;
}

ReportPaths assignReports(const std::vector<std::filesystem::path>& paths) {
    ReportPaths reports;
    for (const std::filesystem::path& path : paths) {
        // The duplicate check runs before classifying, so giving one report twice fails with the
        // duplicate message whatever its kind. The same file reached under two names is caught
        // too.
        for (const auto* given : {&reports.horizontal, &reports.vertical})
            if (!given->empty() && sameFile(*given, path))
                throw fileError(path, "Aynı rapor iki kez verildi.");
        const ReportKind kind = classifyReport(path);
        if (kind == ReportKind::Neither)
            throw fileError(path, kOnlyReportsAccepted);
        std::filesystem::path& slot = kind == ReportKind::Horizontal ? reports.horizontal : reports.vertical;
        if (!slot.empty())
            throw fileError(path, kind == ReportKind::Horizontal ? "İki eleman tablosu verildi; biri yeter."
                                                                 : "İki düşey tanım raporu verildi; biri yeter.");
        slot = path;
    }
    // A vertical report on its own is rejected; the horizontal one is required.
    if (reports.horizontal.empty())
        throw Error("Eleman tablosu (yatay güzergah raporu) verilmedi.");
    return reports;
}

ImportedReports importReports(const ReportPaths& reports, const WorkFolder& folder) {
    ImportedReports imported;
    imported.reports = reports;
    WorkLines& workLines = imported.workLines;
    if (!reports.horizontal.empty()) {
        inFile(reports.horizontal, [&] {
            const std::vector<std::string> reportLines = readReport(reports.horizontal, folder);
            // catch (...) covers every exception: the lines built so far are saved and the same
            // exception is rethrown.
            try {
                appendElementSection(reportLines, workLines);
            } catch (...) {
                saveUnfinishedWorkFile(folder, workLines);
                throw;
            }
            // The work file is written only when the element section added lines.
            if (workLines.size() > 0) {
                // Written before the spiral pass, so a failing pass leaves the element lines in place.
                folder.write(folder.workFile(), joinLines(workLines.text));
                completeSpiralLines(workLines);
                folder.write(folder.workFile(), joinLines(workLines.text));
            }
        });
    }
    if (!reports.vertical.empty()) {
        inFile(reports.vertical, [&] {
            workLines.append(verticalSection(readReport(reports.vertical, folder)));
            folder.write(folder.workFile(), joinLines(workLines.text));
        });
    }
    // For example, "is/YOL.CKS" gives "is/YOL.gec".
    imported.documentPath = gecDocumentPath(reports.horizontal);
    return imported;
}

std::filesystem::path gecDocumentPath(const std::filesystem::path& horizontalReport) {
    std::filesystem::path result = horizontalReport;
    // Only the file name changes; a path without one is returned as it is.
    if (result.has_filename())
        result.replace_filename(replaceAll(result.filename().string(), ".cks", ".gec", true));
    return result;
}

std::filesystem::path xmlDocumentPath(const std::filesystem::path& gecPath) {
    std::filesystem::path path = gecPath;
    if (path.has_filename())
        path.replace_filename(replaceAll(path.filename().string(), ".gec", ".xml", true));
    return path;
}

} // namespace velkor
