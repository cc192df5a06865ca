#pragma once

#include "platform/TextSink.h"

#include "model/Alignment.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velkor {

struct CrossSections;

// The 17-character signed number field of a GSI-16 word: the value times 1000, rounded half to even,
// zero-filled to 16 digits behind the sign (never cut). The text form throws ConversionError when the
// text is not a number.
std::string gsiNumber(const std::string& numberText);
std::string gsiNumber(double value);

// Full path of a saved GSI part: folder of `document` + prefix + number + file name with every ".xml"
// (any case) replaced by ".gsi". C:\Yol\proje.xml, "aln_", 2 gives C:\Yol\aln_2proje.gsi.
std::filesystem::path gsiFileName(const std::filesystem::path& document, const std::string& prefix, int number);

// Splits GSI records into saved parts, each headed by the header record and holding at most 91 data
// records; a last part may hold the header only.
std::vector<std::vector<std::string>> gsiParts(const std::vector<std::string>& records);

// GSI-16 road records. Every builder returns one record without its line end; files add CR LF.
// Numbers become 17-character number fields (gsiNumber): the value times 1000, rounded half to even,
// zero-filled to 16 digits behind the sign.

// Header records: aln.gsi and prf.gsi end with a blank (73 characters), crs.gsi does not (48).
std::string gsiAlignmentHeader();
std::string gsiProfileHeader();
std::string gsiCrossSectionHeader();

// Horizontal records of aln.gsi: six words and a trailing blank, 145 characters. `minus` gives a
// transition's parameter word the minus sign of a counter-clockwise curve next to it.
std::string gsiStraightRecord(double station, double easting, double northing);
std::string gsiCurveRecord(double station, double radius, double easting, double northing);
std::string gsiEntryTransitionRecord(double station, double parameter, double easting, double northing,
                                     bool minus = false);
std::string gsiExitTransitionRecord(double station, double parameter, double easting, double northing,
                                    bool minus = false);
std::string gsiEndOfAlignmentRecord(double station, double easting, double northing);

// Profile records of prf.gsi: four words and a trailing blank, 97 characters.
std::string gsiStraightGradeRecord(double station, double height);
std::string gsiVerticalCurveRecord(double station, double parameter, double height);
std::string gsiEndOfProfileRecord(double station, double height);

// Template point record of crs.gsi: three words, no trailing blank, 72 characters.
std::string gsiTemplatePointRecord(double station, double offset, double height);

// The most characters a GSI-16 word holds: a point name longer than this does not fit word 11.
inline constexpr std::size_t kGsiWordCharacters = 16;

// Point record of a GSI point file, as instruments import fixed points: word 11 the point's name
// (printable ASCII, at most kGsiWordCharacters, right-aligned and zero-filled as the keywords are), 81
// and 82 its easting and northing, 83 its height when it has one; a trailing blank.
std::string gsiPointRecord(const std::string& name, double easting, double northing, std::optional<double> height);

// The records of aln.gsi: header, one record per element, end of alignment. With `transferSigns` (the
// saved parts) a transition record directly before or after a counter-clockwise curve record takes
// the curve's minus sign.
std::vector<std::string> alignmentGsi(const Alignment& alignment, bool transferSigns);

// The records of prf.gsi: header, a straight grade at the start and at each curve's end, a vertical
// curve at each curve's start, the end of profile at the last point (none for an empty profile).
std::vector<std::string> profileGsi(const Profile& profile);

// The records of crs.gsi, written to the sink one by one, each ended by CR LF: header, one template
// point per point of every section.
void writeTemplateGsi(const CrossSections& file, TextSink& sink);

} // namespace velkor
