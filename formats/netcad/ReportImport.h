#pragma once

#include "platform/WorkFolder.h"
#include "formats/netcad/WorkFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velkor {

enum class ReportKind { Horizontal, Vertical, Neither };

// Message for a file that is neither report.
inline constexpr const char* kOnlyReportsAccepted = "Sadece Eleman Tablosu ve Düşey tanım kabul edilir.";

// Recognises a report by its third line: "³ELEMAN ³" marks the horizontal element table,
// "³  Eğim (%)  ³" the vertical definition. Throws Error, with the file, when it cannot be read, is
// empty or a folder, or has fewer than three lines.
ReportKind classifyReport(const std::filesystem::path& path);

// The two reports of a conversion, told apart by their content. Throws Error when a file is neither
// report, the same report is given twice, or no element table is among them.
struct ReportPaths {
    std::filesystem::path horizontal;
    std::filesystem::path vertical; // empty: none
};
ReportPaths assignReports(const std::vector<std::filesystem::path>& paths);

// What the report conversion leaves: the work file's lines as written to tmp.gec, and the name the
// document is proposed under (the horizontal report with ".gec" for ".cks").
struct ImportedReports {
    ReportPaths reports;
    WorkLines workLines;
    std::filesystem::path documentPath;
};

// The report conversion behind "Tamam": reads each report, keeps its copy as tmp.cks and writes the
// work file tmp.gec (horizontal section, then vertical section) in the work folder. The vertical
// report may be empty. Throws Error with the report and its line: a field that is not a number, a
// report that cannot be read or copied; the work file then keeps the sections written before.
ImportedReports importReports(const ReportPaths& reports, const WorkFolder& folder);

// The work-file name of a horizontal report: every ".cks" (any letter case) in the file name becomes
// ".gec"; the folder stays as it is. An empty path gives an empty path.
std::filesystem::path gecDocumentPath(const std::filesystem::path& horizontalReport);

// The document's proposed name: every ".gec" (any letter case) in the work-file name becomes ".xml";
// folder names never change.
std::filesystem::path xmlDocumentPath(const std::filesystem::path& gecPath);

} // namespace velkor
