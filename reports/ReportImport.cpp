#include "reports/ReportImport.h"

#include "common/Error.h"
#include "common/TextFile.h"
#include "reports/DocumentPath.h"
#include "reports/HorizontalReport.h"
#include "reports/ReportText.h"
#include "reports/VerticalReport.h"

#include <string>
#include <vector>

namespace velkor {

namespace {

// Third-line headers: "³ELEMAN ³" of the element table, "³  Eğim (%)  ³" of the vertical definition.
const std::string kElementTableHeader = "\xB3"
                                        "ELEMAN \xB3";
const std::string kVerticalReportHeader = "\xB3  E\xF0im (%)  \xB3";

// The report is read from its copy tmp.cks; a copy that fails reads as a report without lines.
std::vector<std::string> copyAndRead(const std::filesystem::path& report, const std::filesystem::path& copy) {
    removeQuietly(copy);
    copyFileQuietly(report, copy);
    return readTextLines(copy);
}

// After a failing element row the lines before it stay in the work file; the row's error is the one
// reported, also when the work file cannot be written.
void saveUnfinishedWorkFile(const std::filesystem::path& workFile, const std::vector<std::string>& lines) {
    try {
        saveLines(workFile, lines);
    } catch (const Error&) {
    }
}

} // namespace

ReportKind classifyReport(const std::filesystem::path& path) {
    const std::vector<std::string> lines = loadLines(path);
    if (lines.size() < 3)
        throw Error("List index out of bounds (2)");
    if (contains(lines[2], kElementTableHeader))
        return ReportKind::Horizontal;
    if (contains(lines[2], kVerticalReportHeader))
        return ReportKind::Vertical;
    return ReportKind::Neither;
}

std::filesystem::path convertReports(const std::filesystem::path& horizontal,
                                     const std::filesystem::path& vertical,
                                     const std::filesystem::path& tempPath) {
    const std::filesystem::path reportCopy = tempPath / "tmp.cks";
    const std::filesystem::path workFile = tempPath / "tmp.gec";
    std::vector<std::string> workLines;
    if (!horizontal.empty()) {
        const std::vector<std::string> reportLines = copyAndRead(horizontal, reportCopy);
        try {
            appendElementSection(reportLines, workLines);
        } catch (...) {
            saveUnfinishedWorkFile(workFile, workLines);
            throw;
        }
        if (!workLines.empty()) {
            // Written before the spiral pass, so a failing pass leaves the element lines in place.
            saveLines(workFile, workLines);
            completeSpiralLines(workLines);
            saveLines(workFile, workLines);
        }
    }
    if (!vertical.empty()) {
        const std::vector<std::string> section = verticalWorkLines(copyAndRead(vertical, reportCopy));
        workLines.insert(workLines.end(), section.begin(), section.end());
        saveLines(workFile, workLines);
    }
    return gecDocumentPath(horizontal);
}

} // namespace velkor
