#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velkor {

enum class ReportKind { Horizontal, Vertical, Neither };

// The largest report read: a report of a thousand kilometres of road holds a few megabytes.
inline constexpr std::uint64_t kReportLimit = 64ull << 20;

// Message for a file that is neither report.
inline constexpr const char* kOnlyReportsAccepted = "Sadece Eleman Tablosu ve Düşey tanım kabul edilir.";

// The report kind of a report's lines, by its third line: "³ELEMAN ³" marks the horizontal element
// table, "³  Eğim (%)  ³" the vertical definition.
ReportKind reportKind(const std::vector<std::string>& reportLines);

// Recognises a report file by its third line. Throws Error, with the file, when it cannot be read, is
// empty or a folder, or has fewer than three lines.
ReportKind classifyReport(const std::filesystem::path& path);

// True when the report's third line holds "ELEMAN" (a missing line reads as empty): the lines the
// horizontal reader takes as an element table.
bool isElementTable(const std::vector<std::string>& reportLines);

} // namespace velkor
