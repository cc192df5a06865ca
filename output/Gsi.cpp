/*
 * Builds the fixed-width GSI-16 text records for the alignment (aln.gsi), profile (prf.gsi) and
 * cross-section (crs.gsi) outputs. Each public builder passes its fixed element keyword word and a
 * parameter word to one of two private assemblers. The assemblers join the words in a fixed order,
 * and every number goes through gsiNumber, so a text that does not read as a number stops the
 * record with that call's exception. The builders keep no state, so they can be called in any
 * order.
 */
#include "output/Gsi.h"

#include "common/TextFields.h"

namespace velkor {

// A GSI-16 word is 23 characters: two-digit index, four-character information field ("...." or
// "..10" on offset, coordinate and height words), sign, 16 data characters. Words are joined by one
// blank; a record starts with '*'.
namespace {

// Parameter word for elements that carry no parameter: the straight and end-of-alignment records
// and the straight-grade and end-of-profile records.
const char* const kNoParameter = " 72....+0000000000000NON";
// Filler for word 73, which every horizontal record carries with a zero value.
const char* const kZeroWord = " 73....+0000000000000000";

// Six-word horizontal record: station, element keyword word, parameter word, zero word, point.
std::string horizontalRecord(const std::string& station, const char* elementWord,
                             const std::string& parameterWord, const std::string& easting,
                             const std::string& northing) {
    // Length trace: the 7-character start plus the 17-character station makes 24, then four
    // 24-character words (keyword, parameter, zero, " 81..10" with easting), then " 81..10"-style
    // word for northing and one blank, 96 + 24 + 24 + 1 = 145.
    return "*11...." + gsiNumber(station) + elementWord + parameterWord + kZeroWord + " 81..10" +
           gsiNumber(easting) + " 82..10" + gsiNumber(northing) + " ";
}

// Four-word profile record: station, element keyword word, parameter word, height.
std::string profileRecord(const std::string& station, const char* elementWord,
                          const std::string& parameterWord, const std::string& height) {
    // Length trace: 24 for the start and station, 24 for the keyword word, 24 for the parameter
    // word, 24 for the height word, and one blank, giving 97.
    return "*11...." + gsiNumber(station) + elementWord + parameterWord + " 83..10" + gsiNumber(height) +
           " ";
}

// The same 24-character shape as kNoParameter, with the number text in place of the fixed "NON"
// field.
std::string parameterWord(const std::string& parameter) { return " 72...." + gsiNumber(parameter); }

} // namespace

std::string gsiAlignmentHeader() {
    return "*41....+0000000000000ALN 42....+00000000HZALIGNM 43....+00000000STACOORD ";
}

std::string gsiProfileHeader() {
    return "*41....+0000000000000ALN 42....+000000000VALIGNM 43....+00000000STACOORD ";
}

// Two 24-character words with no trailing blank, 48 characters, unlike the 73 of the two headers
// above.
std::string gsiCrossSectionHeader() { return "*41....+000000000SECTION 42....+00000000TEMPLATE"; }

std::string gsiStraightRecord(const std::string& station, const std::string& easting,
                              const std::string& northing) {
    return horizontalRecord(station, " 71....+00000000STRAIGHT", kNoParameter, easting, northing);
}

std::string gsiCurveRecord(const std::string& station, const std::string& parameter,
                           const std::string& easting, const std::string& northing) {
    return horizontalRecord(station, " 71....+00000000000CURVE", parameterWord(parameter), easting,
                            northing);
}

std::string gsiEntryTransitionRecord(const std::string& station, const std::string& parameter,
                                     const std::string& easting, const std::string& northing) {
    return horizontalRecord(station, " 71....+0000000000SPIRIN", parameterWord(parameter), easting,
                            northing);
}

std::string gsiExitTransitionRecord(const std::string& station, const std::string& parameter,
                                    const std::string& easting, const std::string& northing) {
    return horizontalRecord(station, " 71....+000000000SPIROUT", parameterWord(parameter), easting,
                            northing);
}

std::string gsiEndOfAlignmentRecord(const std::string& station, const std::string& easting,
                                    const std::string& northing) {
    return horizontalRecord(station, " 71....+0000000000000EOP", kNoParameter, easting, northing);
}

std::string gsiStraightGradeRecord(const std::string& station, const std::string& height) {
    return profileRecord(station, " 71....+00000000STRAIGHT", kNoParameter, height);
}

std::string gsiVerticalCurveRecord(const std::string& station, const std::string& parameter,
                                   const std::string& height) {
    return profileRecord(station, " 71....+00000000PARABOLA", parameterWord(parameter), height);
}

std::string gsiEndOfProfileRecord(const std::string& station, const std::string& height) {
    return profileRecord(station, " 71....+0000000000000EOP", kNoParameter, height);
}

std::string gsiTemplatePointRecord(const std::string& station, const std::string& offset,
                                   const std::string& height) {
    // Offset goes in word 35 and height in word 36. Both are tagged "..10" like the coordinate
    // words, and the record has no element keyword and no trailing blank: 24 + 24 + 24 = 72.
    return "*11...." + gsiNumber(station) + " 35..10" + gsiNumber(offset) + " 36..10" + gsiNumber(height);
}

} // namespace velkor
