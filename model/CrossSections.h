#pragma once

#include "text/NumberText.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace velkor {

// A point of a cross section: offset from the centre line (negative to the left, looking along
// increasing stations) and height, as "%12.6f" texts without fill with their values, and its name.
struct CrossSectionPoint {
    NumberText offset;
    NumberText height;
    std::string name; // Windows-1254
};

// One cross section: the station of its header line as written, and its points in file order.
struct CrossSection {
    NumberText station;
    std::vector<CrossSectionPoint> points;
    std::size_t sourceLine = 0; // of its header
};

// The cross sections of the road's first alignment, in file order.
struct CrossSections {
    std::vector<CrossSection> sections;
    std::filesystem::path source; // the file they were read from, for messages about them
};

} // namespace velkor
