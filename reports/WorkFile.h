#pragma once

#include <string>

namespace velkor {

// Section frame lines of the alignment work file tmp.gec.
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

// Width of every fixed column of the work file. A text of 15 characters or more is written whole
// after one blank, shifting the columns after it.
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

} // namespace velkor
