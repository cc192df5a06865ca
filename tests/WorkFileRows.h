#pragma once

#include "formats/netcad/HorizontalReport.h"
#include "text/TextFields.h"

#include <string>
#include <vector>

namespace velkor::test {

// Element rows typed as work-file element lines: point code, station, Y, X, parameter and, on a spiral
// line, its A.
inline std::vector<ElementRow> rowsOfWorkLines(const std::vector<std::string>& elementLines) {
    std::vector<ElementRow> rows;
    for (std::string rest : elementLines) {
        ElementRow row;
        row.pointCode = nextField(rest);
        row.station = nextField(rest);
        row.y = nextField(rest);
        row.x = nextField(rest);
        row.parameter = nextField(rest);
        row.clothoidA = nextField(rest);
        rows.push_back(row);
    }
    return rows;
}

} // namespace velkor::test
