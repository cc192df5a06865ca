/*
 * Formats terrain and slope-plan coordinates as fixed three-decimal text, and splits a terrain
 * coordinate text back into its three numbers. The split relies on each number ending three
 * characters after its dot.
 */
#include "drawing/CoordinateText.h"

#include "common/Numbers.h"

#include <algorithm>

namespace velkor {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// One number from `at`: blanks, an optional minus, then either digits "." and three decimals, or
// the letters of a non-finite value (NAN, INF).
std::string_view nextNumber(std::string_view text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ')
        ++at;
    const std::size_t start = at;
    if (at < text.size() && text[at] == '-')
        ++at;
    if (at < text.size() && isLetter(text[at])) {
        while (at < text.size() && isLetter(text[at]))
            ++at;
    } else {
        while (at < text.size() && isDigit(text[at]))
            ++at;
        // The dot and exactly three more characters end the number, so "123456789012.345-1.000"
        // splits into 123456789012.345 and -1.000 even with no blank between them.
        if (at < text.size() && text[at] == '.')
            at = std::min(text.size(), at + 4);
    }
    return text.substr(start, at - start);
}

} // namespace

std::string coordinateText(double first, double second, double elevation) {
    // Each number is right-aligned in its field of 11, 12 or 10 characters before the closing
    // comma.
    return formatFixed(first, 3, 11) + formatFixed(second, 3, 12) + formatFixed(elevation, 3, 10) + ",";
}

std::array<std::string_view, 3> splitCoordinateText(std::string_view text) {
    std::size_t at = 0;
    std::array<std::string_view, 3> numbers;
    // A number missing at the end of the text comes back as an empty view, because the start
    // already sits at the text's end.
    for (auto& number : numbers)
        number = nextNumber(text, at);
    return numbers;
}

std::string vertexText(double first, double second, double elevation) {
    return formatFixed(first, 3) + " " + formatFixed(second, 3) + " " + formatFixed(elevation, 3);
}

} // namespace velkor
