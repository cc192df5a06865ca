#pragma once

#include "model/Alignment.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velkor {

// The alignment work file (.gec): the NetCAD form of an alignment and its profile, one record per
// line. It is written from the model, to the work folder and, cleaned, beside the saved document.

inline constexpr const char* kHorizontalHeader = "// Horizontal  //";
inline constexpr const char* kVerticalHeader = "// Vertical //";
inline constexpr const char* kSectionOpen = "{";
inline constexpr const char* kSectionClose = "}";

// Line markers (Windows-1254 bytes).
inline constexpr const char* kSpiralMarker = " ORTA";
inline constexpr const char* kProfilePointMarker = " MENE";
inline constexpr const char* kCurveEntryMarker = " G\xDDR\xDD\xDE"; // " GİRİŞ"
inline constexpr const char* kCurveExitMarker = " \xC7IKI\xDE";     // " ÇIKIŞ"

// Parameter of straights and of the end line.
inline constexpr const char* kZeroParameter = "0.000";

// Width of every fixed column. A text of 15 characters or more is written whole after one blank,
// shifting the columns after it.
inline constexpr std::size_t kColumnWidth = 15;

// Horizontal element line: two blanks, point code, then station, Y, X and parameter right-aligned in 15.
std::string elementLine(const std::string& pointCode, const std::string& station, const std::string& y,
                        const std::string& x, const std::string& parameter);

// Spiral line: the element line, the clothoid parameter A right-aligned in 15, then " ORTA".
std::string spiralLine(const std::string& pointCode, const std::string& station, const std::string& y,
                       const std::string& x, const std::string& parameter, const std::string& a);

// Vertical line: station (not padded), elevation, third and fourth field right-aligned in 15, marker.
std::string verticalLine(const std::string& station, const std::string& elevation, const std::string& third,
                         const std::string& fourth, const std::string& marker);

// The work file of an alignment read from NetCAD reports: the horizontal section (header, "{", one
// line per element, spirals as spiral lines, the end line, "}") and, with a profile, the vertical
// section (start point, per curve its entry, intersection point and exit lines, end point).
std::vector<std::string> workFileLines(const Alignment& alignment);

// The copy saved beside the document: spiral lines cut to 64 characters, profile point lines to 40,
// curve entry and exit lines dropped (by the markers ORTA, MENE, GİRİ, ÇIKI; a later test wins).
std::vector<std::string> cleanedWorkFile(std::vector<std::string> lines);

// Station field with every "+" removed and a "-" moved to the front: 1+234.567 gives 1234.567,
// 0-050.000 gives -0050.000.
std::string normalisedStation(const std::string& station);

} // namespace velkor
