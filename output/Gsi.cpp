#include "output/Gsi.h"

#include "common/TextFields.h"

namespace velkor {

// A GSI-16 word is 23 characters: two-digit index, four-character information field ("...." or
// "..10" on offset, coordinate and height words), sign, 16 data characters. Words are joined by one
// blank; a record starts with '*'.
namespace {

const char* const kNoParameter = " 72....+0000000000000NON";
const char* const kZeroWord = " 73....+0000000000000000";

// Six-word horizontal record: station, element keyword word, parameter word, zero word, point.
std::string HorizontalRecord(const std::string& station, const char* elementWord,
                             const std::string& parameterWord, const std::string& easting,
                             const std::string& northing) {
    return "*11...." + GsiNumber(station) + elementWord + parameterWord + kZeroWord + " 81..10" +
           GsiNumber(easting) + " 82..10" + GsiNumber(northing) + " ";
}

// Four-word profile record: station, element keyword word, parameter word, height.
std::string ProfileRecord(const std::string& station, const char* elementWord,
                          const std::string& parameterWord, const std::string& height) {
    return "*11...." + GsiNumber(station) + elementWord + parameterWord + " 83..10" + GsiNumber(height) +
           " ";
}

std::string ParameterWord(const std::string& parameter) { return " 72...." + GsiNumber(parameter); }

} // namespace

std::string GsiAlignmentHeader() {
    return "*41....+0000000000000ALN 42....+00000000HZALIGNM 43....+00000000STACOORD ";
}

std::string GsiProfileHeader() {
    return "*41....+0000000000000ALN 42....+000000000VALIGNM 43....+00000000STACOORD ";
}

std::string GsiCrossSectionHeader() { return "*41....+000000000SECTION 42....+00000000TEMPLATE"; }

std::string GsiStraightRecord(const std::string& station, const std::string& easting,
                              const std::string& northing) {
    return HorizontalRecord(station, " 71....+00000000STRAIGHT", kNoParameter, easting, northing);
}

std::string GsiCurveRecord(const std::string& station, const std::string& parameter,
                           const std::string& easting, const std::string& northing) {
    return HorizontalRecord(station, " 71....+00000000000CURVE", ParameterWord(parameter), easting,
                            northing);
}

std::string GsiEntryTransitionRecord(const std::string& station, const std::string& parameter,
                                     const std::string& easting, const std::string& northing) {
    return HorizontalRecord(station, " 71....+0000000000SPIRIN", ParameterWord(parameter), easting,
                            northing);
}

std::string GsiExitTransitionRecord(const std::string& station, const std::string& parameter,
                                    const std::string& easting, const std::string& northing) {
    return HorizontalRecord(station, " 71....+000000000SPIROUT", ParameterWord(parameter), easting,
                            northing);
}

std::string GsiEndOfAlignmentRecord(const std::string& station, const std::string& easting,
                                    const std::string& northing) {
    return HorizontalRecord(station, " 71....+0000000000000EOP", kNoParameter, easting, northing);
}

std::string GsiStraightGradeRecord(const std::string& station, const std::string& height) {
    return ProfileRecord(station, " 71....+00000000STRAIGHT", kNoParameter, height);
}

std::string GsiVerticalCurveRecord(const std::string& station, const std::string& parameter,
                                   const std::string& height) {
    return ProfileRecord(station, " 71....+00000000PARABOLA", ParameterWord(parameter), height);
}

std::string GsiEndOfProfileRecord(const std::string& station, const std::string& height) {
    return ProfileRecord(station, " 71....+0000000000000EOP", kNoParameter, height);
}

std::string GsiTemplatePointRecord(const std::string& station, const std::string& offset,
                                   const std::string& height) {
    return "*11...." + GsiNumber(station) + " 35..10" + GsiNumber(offset) + " 36..10" + GsiNumber(height);
}

} // namespace velkor
