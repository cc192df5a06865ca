#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velkor {

// Reads a decimal number with "." as separator, whatever the locale; blanks around it are allowed.
// Throws ConversionError ("'TEXT' is not a valid floating point value") for anything else, "" included.
double parseNumber(const std::string& text);

// The value of a text that parseNumber accepts; nothing for any other text.
std::optional<double> tryParseNumber(const std::string& text);

// Like ParseNumber, but a whole number ("1", " -3 "). Throws ConversionError with
// "'TEXT' is not a valid integer value".
long long parseInteger(const std::string& text);

// The value of a text that parseInteger accepts; nothing for any other text.
std::optional<long long> tryParseInteger(const std::string& text);

// printf "%W.Df": fixed point with `decimals` decimals, right-aligned in `width` characters (never cut).
// Halves go away from zero, decided on the value's 18-significant-digit decimal expansion, so
// 12.3125 gives 12.313 and 1.0005 (binary 1.000499999...) gives 1.000.
std::string formatFixed(double value, int decimals, int width = 0);

// The integer that formatFixed writes for |magnitude| with `decimals` decimals (0 to 9), without its
// point: 12.3125 with 3 decimals gives 12313. Nothing for a value that is not finite or whose
// integer has more than 18 digits.
std::optional<std::uint64_t> scaledRounded(double magnitude, int decimals);

// The common case of scaledRounded, inline: a value far enough from a half for the nearest integer to
// be the rounded one. Nothing where the full rule must decide.
inline std::optional<std::uint64_t> scaledRoundedQuickly(double magnitude, int decimals) {
    static constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals < 0 || decimals > 9)
        return std::nullopt;
    const double scaled = (magnitude < 0 ? -magnitude : magnitude) * kPowers[decimals];
    if (!(scaled < 0x1p52))
        return std::nullopt;
    const auto whole = static_cast<std::int64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    const double fromHalf = fraction > 0.5 ? fraction - 0.5 : 0.5 - fraction;
    // The product and the 18-digit expansion are off by far less than this margin.
    if (!(fromHalf > scaled * 0x1p-50 + 0x1p-60))
        return std::nullopt;
    return static_cast<std::uint64_t>(fraction > 0.5 ? whole + 1 : whole);
}

// The general form of attribute values: the shortest text with at most 15 significant digits,
// "." as separator, no trailing zeros (90, 12.5, -0.25); exponent form ("1E-5", "1E15") outside
// [0.00001, 10^15).
std::string formatGeneral(double value);

// Nearest integer, exact halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
std::int64_t roundHalfEven(double value);

} // namespace velkor
