#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velkor {

// The cross-section step: reads a NetCAD .kse/.ksp file and writes tmp.kse, tmp1.xml and crs.gsi in
// `tempPath`. A file that cannot be opened reads as empty. Throws as BuildCrossSections, after writing
// what was made; throws Error when a file cannot be written.
void writeCrossSections(const std::filesystem::path& input, const std::filesystem::path& tempPath);

// The three texts of the step, CR LF after every line.
struct CrossSectionTexts {
    std::string kse; // working copy: the lines after the letter rule, then the end line
    std::string xml; // tmp1.xml: the CrossSects element
    std::string gsi; // crs.gsi: header record, one template point record per point line
};

// Builds the texts from the lines of a cross-section file. Throws Error ("'TEXT' is not a valid
// integer value") for a first field that is not a whole number and ConversionError for a number
// that does not read; `texts` then keeps what was made up to there. A point line before the first
// header has no station and stops like a station that is not a number. A header with the end
// station 500000.999 ends the sections wherever it stands; the lines after it leave no trace.
void buildCrossSections(const std::vector<std::string>& fileLines, CrossSectionTexts& texts);

} // namespace velkor
