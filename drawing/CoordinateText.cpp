#include "drawing/CoordinateText.h"

#include "common/Numbers.h"

#include <algorithm>

namespace velkor {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// One number from `at`: blanks, an optional minus, then either digits "." and three decimals, or
// the letters of a non-finite value (NAN, INF).
std::string_view NextNumber(std::string_view text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ')
        ++at;
    const std::size_t start = at;
    if (at < text.size() && text[at] == '-')
        ++at;
    if (at < text.size() && IsLetter(text[at])) {
        while (at < text.size() && IsLetter(text[at]))
            ++at;
    } else {
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        if (at < text.size() && text[at] == '.')
            at = std::min(text.size(), at + 4);
    }
    return text.substr(start, at - start);
}

} // namespace

std::string CoordinateText(double first, double second, double elevation) {
    return FormatFixed(first, 3, 11) + FormatFixed(second, 3, 12) + FormatFixed(elevation, 3, 10) + ",";
}

std::array<std::string_view, 3> SplitCoordinateText(std::string_view text) {
    std::size_t at = 0;
    std::array<std::string_view, 3> numbers;
    for (auto& number : numbers)
        number = NextNumber(text, at);
    return numbers;
}

std::string VertexText(double first, double second, double elevation) {
    return FormatFixed(first, 3) + " " + FormatFixed(second, 3) + " " + FormatFixed(elevation, 3);
}

} // namespace velkor
