/*
 * Tells NetCAD reports apart by the header on their third line, working either from lines already
 * read or from a file read up to kReportLimit.
 */
#include "formats/netcad/ReportKind.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "text/Encoding.h"
#include "text/Lines.h"
#include "text/ReportText.h"

namespace velkor {

namespace {

// Third-line headers: "³ELEMAN ³" of the element table, "³  Eğim (%)  ³" of the vertical definition.
const std::string kElementTableHeader = "\xB3"
                                        "ELEMAN \xB3";
const std::string kVerticalReportHeader = "\xB3  E\xF0im (%)  \xB3";

} // namespace

ReportKind reportKind(const std::vector<std::string>& reportLines) {
    // The element header is tested first, and fewer than three lines give Neither.
    if (reportLines.size() >= 3 && contains(reportLines[2], kElementTableHeader))
        return ReportKind::Horizontal;
    if (reportLines.size() >= 3 && contains(reportLines[2], kVerticalReportHeader))
        return ReportKind::Vertical;
    return ReportKind::Neither;
}

ReportKind classifyReport(const std::filesystem::path& path) {
    const std::vector<std::string> lines = splitLines(inFile(path, [&] { return inputText(readInputFile(path, kReportLimit)); }));
    if (lines.size() < 3) {
        Error error("NetCAD raporu en az üç satırdır; bu dosyada " + std::to_string(lines.size()) + " satır var.");
        error.setFile(path);
        throw error;
    }
    return reportKind(lines);
}

bool isElementTable(const std::vector<std::string>& reportLines) {
    // This test is looser than reportKind: any third line containing ELEMAN counts, without the
    // bytes around it.
    return reportLines.size() >= 3 && contains(reportLines[2], "ELEMAN");
}

} // namespace velkor
