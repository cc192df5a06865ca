/*
 * Formats chainages, cuts fields off a line, pads and rounds numbers for the reports. nextField is
 * meant to be called again and again on the same string: each call takes the first field and
 * leaves the rest in `line`.
 */
#include "text/TextFields.h"

#include "text/Encoding.h"
#include "platform/Error.h"
#include "text/Numbers.h"
#include "text/Lines.h"

#include <cmath>
#include <string>

namespace velkor {

std::string stationText(double value) {
    // Pattern "0+000.000;0-000.000": at least four integer digits, the separator before the last three.
    std::string text = formatFixed(std::fabs(value), 3);
    std::size_t point = text.find('.');
    // Zero-pads the integer part to four digits so that `point - 3` is at least 1. For -12.3456,
    // "12.346" becomes "0012.346", and then "0-012.346" once the sign goes in.
    if (point < 4) {
        text.insert(0, 4 - point, '0');
        point = 4;
    }
    // The sign goes between kilometres and metres, not in front. This is why formatFixed was given
    // the magnitude.
    text.insert(point - 3, 1, value < 0 ? '-' : '+');
    return text;
}

std::string nextField(std::string& line) {
    std::string cleaned;
    cleaned.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t' || c == ',' || c == ';' || c == '"') {
            cleaned += ' ';
        } else if (c == '.' && i + 1 < line.size() && line[i + 1] == '.') {
            cleaned += ' ';
            ++i;
        } else {
            cleaned += c;
        }
    }
    const std::size_t start = cleaned.find_first_not_of(' ');
    if (start == std::string::npos) {
        line.clear();
        return {};
    }
    const std::size_t blank = cleaned.find(' ', start);
    // For the last field, the swap leaves `line` empty, so the next call returns an empty field.
    if (blank == std::string::npos) {
        line = cleaned.substr(start);
        std::string field;
        field.swap(line);
        return field;
    }
    std::string field = cleaned.substr(start, blank - start);
    line = cleaned.substr(blank + 1);
    return field;
}

std::string padLeft(const std::string& text, std::size_t width) {
    if (text.size() >= width)
        return text;
    return std::string(width - text.size(), ' ') + text;
}

double roundDecimals(int n, double value) {
    // With exact halves, 0.25 at n = 1 scales to 2.5 and rounds to the even 2, giving 0.2.
    const double factor = std::pow(10.0, n);
    return static_cast<double>(roundHalfEven(value * factor)) / factor;
}

} // namespace velkor
