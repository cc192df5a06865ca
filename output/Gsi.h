#pragma once

#include <string>

namespace velkor {

// GSI-16 road records. Every builder returns one record without its line end; the writer adds CR LF.
// Number arguments are decimal texts ("." separator) and become 17-character number fields through
// GsiNumber, so each builder throws ConversionError when a text is not a number.

// Header records: aln.gsi and prf.gsi end with a blank (73 characters), crs.gsi does not (48).
std::string gsiAlignmentHeader();
std::string gsiProfileHeader();
std::string gsiCrossSectionHeader();

// Horizontal records of aln.gsi: six words and a trailing blank, 145 characters.
std::string gsiStraightRecord(const std::string& station, const std::string& easting,
                              const std::string& northing);
std::string gsiCurveRecord(const std::string& station, const std::string& parameter,
                           const std::string& easting, const std::string& northing);
std::string gsiEntryTransitionRecord(const std::string& station, const std::string& parameter,
                                     const std::string& easting, const std::string& northing);
std::string gsiExitTransitionRecord(const std::string& station, const std::string& parameter,
                                    const std::string& easting, const std::string& northing);
std::string gsiEndOfAlignmentRecord(const std::string& station, const std::string& easting,
                                    const std::string& northing);

// Profile records of prf.gsi: four words and a trailing blank, 97 characters.
std::string gsiStraightGradeRecord(const std::string& station, const std::string& height);
std::string gsiVerticalCurveRecord(const std::string& station, const std::string& parameter,
                                   const std::string& height);
std::string gsiEndOfProfileRecord(const std::string& station, const std::string& height);

// Template point record of crs.gsi: three words, no trailing blank, 72 characters.
std::string gsiTemplatePointRecord(const std::string& station, const std::string& offset,
                                   const std::string& height);

} // namespace velkor
