#pragma once

#include "model/Alignment.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velkor {

// The alignment work file tmp.gec: the plain-text hand-over from the report readers to the outputs.
// Its layout lives here, the line builders the readers use beside the reader that turns the lines
// into an Alignment.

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

// Work-file lines with, for each, the 1-based line of the report it came from (0: none).
struct WorkLines {
    std::vector<std::string> text;
    std::vector<std::size_t> reportLine;

    void add(std::string line, std::size_t fromReportLine = 0);
    void append(const WorkLines& more);
    std::size_t size() const { return text.size(); }
};

// Horizontal element line: two blanks, point code, then station, Y, X and parameter right-aligned in 15.
std::string elementLine(const std::string& pointCode, const std::string& station, const std::string& y,
                        const std::string& x, const std::string& parameter);

// Spiral line: the element line, the clothoid parameter A right-aligned in 15, then " ORTA".
std::string spiralLine(const std::string& pointCode, const std::string& station, const std::string& y,
                       const std::string& x, const std::string& parameter, const std::string& a);

// Vertical line: station (not padded), elevation, third and fourth field right-aligned in 15, marker.
std::string verticalLine(const std::string& station, const std::string& elevation, const std::string& third,
                         const std::string& fourth, const std::string& marker);

// The copy saved beside the document: spiral lines cut to 64 characters, profile point lines to 40,
// curve entry and exit lines dropped (by the markers ORTA, MENE, GİRİ, ÇIKI; a later test wins).
std::vector<std::string> cleanedWorkFile(std::vector<std::string> lines);

// Station field with every "+" removed and a "-" moved to the front: 1+234.567 gives 1234.567,
// 0-050.000 gives -0050.000.
std::string normalisedStation(const std::string& station);

// The horizontal alignment and the profile of the work file's lines. Without a horizontal section
// the result has no elements and no profile (a profile needs the alignment that holds it).
// Throws ConversionError for a number that does not read and Error for an element whose geometry
// cannot be built (radius 0, chord longer than the diameter, misplaced exit spiral), in the order
// the lines come; the error carries the report line of the work line.
struct WorkFileAlignment {
    bool hasHorizontal = false;
    Alignment alignment;
};
// Reads the horizontal section. Throws as above.
WorkFileAlignment readHorizontalSection(const WorkLines& lines);
// Reads the vertical section into the alignment's profile (when both sections are there).
void readVerticalSection(const WorkLines& lines, WorkFileAlignment& result);

} // namespace velkor
