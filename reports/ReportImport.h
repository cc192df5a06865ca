#pragma once

#include <filesystem>

namespace velkor {

enum class ReportKind { Horizontal, Vertical, Neither };

// Message for a file that is neither report.
inline constexpr const char* kOnlyReportsAccepted = "Sadece Eleman Tablosu ve Düşey tanım kabul edilir.";

// Recognises a report by its third line: "³ELEMAN ³" marks the horizontal element table,
// "³  Eğim (%)  ³" the vertical definition. Throws Error when the file cannot be opened or has
// fewer than three lines.
ReportKind classifyReport(const std::filesystem::path& path);

// The report conversion behind "Tamam": copies each report to tmp.cks and writes tmp.gec in
// `tempPath` (horizontal section, then vertical section). Either path may be empty. Returns the
// document path: the horizontal report path with ".cks" (any case) replaced by ".gec".
// Throws ConversionError on a field that is not a number; files written so far stay.
std::filesystem::path convertReports(const std::filesystem::path& horizontal,
                                     const std::filesystem::path& vertical,
                                     const std::filesystem::path& tempPath);

} // namespace velkor
