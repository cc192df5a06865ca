#pragma once

#include "model/Alignment.h"

#include <string>
#include <vector>

namespace velkor {

// A point of a cross section: offset from the centre line and height, as "%12.6f" texts without fill
// with their values, and the point's name.
struct CrossSectionPoint {
    NumberText offset;
    NumberText height;
    std::string name; // Windows-1254
};

// One cross section: the station of its header line as written, and its points in file order.
struct CrossSection {
    NumberText station;
    std::vector<CrossSectionPoint> points;
};

// A NetCAD cross-section file (.kse, .ksp) as the conversion reads it.
struct CrossSectionFile {
    std::vector<std::string> copyLines; // the working copy tmp.kse: the lines after the letter rule, then the end line
    std::vector<CrossSection> sections;
};

// Reads the lines of a cross-section file into `file`. A header line (first field 1) opens a section
// at the station of its third field, point lines (0) add an offset, a height and a name; other lines
// leave no trace. A header with the reserved station 500000.999 ends the sections wherever it stands.
// Throws Error ("'TEXT' is not a valid integer value") for a first field that is not a whole number
// and ConversionError for a number that does not read (a point before the first header has no
// station), each with its line; `file` then keeps what was read before.
void readCrossSections(const std::vector<std::string>& fileLines, CrossSectionFile& file);

} // namespace velkor
