#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velkor {

// Saves a conversion beside `chosen`: the document (UTF-8), the cleaned work-file copy (.gec) and the
// numbered GSI parts of aln.gsi and prf.gsi; removes the GSI files from `tempPath` unless
// `keepGsiFiles` asks to leave them there for inspection.
// Returns the paths written, in order. Throws Error when a file cannot be written.
std::vector<std::filesystem::path> saveResults(const std::string& document,
                                               const std::filesystem::path& chosen,
                                               const std::filesystem::path& tempPath,
                                               bool keepGsiFiles = false);

} // namespace velkor
