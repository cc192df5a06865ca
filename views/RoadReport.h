#pragma once

#include "model/Road.h"

#include <string>

namespace velkor {

// What every page of the printed report says besides the road, and the interval of its stakeout list.
struct ReportHeading {
    std::string documentName; // UTF-8
    std::string date;         // "YYYY-MM-DD"
    double interval = 20;     // metres between the stakeout list's axis points
};

// The road's printable report as PDF bytes: A4 pages in Turkish, each with the document's name, the
// date and its number; for every alignment the plan (with a scale bar and a north arrow) and the
// profile, the horizontal elements, the vertical intersection points, the stakeout list
// (alignmentStakeoutPoints) and the geometry check's findings. Text is set in DejaVu Sans, embedded.
// Drawing needs a QGuiApplication (the offscreen platform will do). Throws Error when the PDF cannot
// be made.
std::string roadReportPdf(const Road& road, const ReportHeading& heading);

} // namespace velkor
