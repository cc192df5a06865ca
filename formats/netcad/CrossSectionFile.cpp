#include "formats/netcad/CrossSectionFile.h"

#include "text/Encoding.h"
#include "platform/Error.h"
#include "text/Numbers.h"
#include "text/TextFields.h"

#include <cmath>

namespace velkor {

namespace {

// The line added after the file; its station closes the last section and opens none.
constexpr const char* kEndLine = "    1      1  500000.999 EKS";
constexpr const char* kEndStation = "500000.999";

// Lines with a minus sign carry O where the same name elsewhere carries A.
void applyLetterRule(std::string& line) {
    const bool minus = line.find('-') != std::string::npos;
    for (char& c : line) {
        if (minus && (c == 'A' || c == 'a'))
            c = 'O';
        else if (!minus && (c == 'O' || c == 'o'))
            c = 'A';
    }
}

// Offsets and heights are written "%12.6f" without the fill.
NumberText sixDecimals(const std::string& field) {
    NumberText number;
    number.text = formatFixed(parseNumber(field), 6);
    number.value = parseNumber(number.text);
    return number;
}

} // namespace

std::vector<std::string> crossSectionWorkCopy(const std::vector<std::string>& fileLines) {
    std::vector<std::string> lines = fileLines;
    for (auto& line : lines)
        applyLetterRule(line);
    lines.emplace_back(kEndLine);
    return lines;
}

CrossSections readCrossSections(const std::vector<std::string>& fileLines) {
    const std::vector<std::string> lines = crossSectionWorkCopy(fileLines);
    CrossSections file;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool ended = atLine(i + 1, [&] {
            std::string rest = lines[i];
            const std::string kind = nextField(rest);
            const std::string second = nextField(rest);
            const std::string third = nextField(rest);
            const std::string name = nextField(rest);
            const long long number = parseInteger(kind);
            if (number == 0) {
                CrossSectionPoint point{sixDecimals(second), sixDecimals(third), name};
                // The template record takes the section's station as a number; a point before the
                // first header has none.
                if (file.sections.empty())
                    throw ConversionError("");
                if (std::isnan(file.sections.back().station.value))
                    throw ConversionError(cp1254ToUtf8(file.sections.back().station.text));
                file.sections.back().points.push_back(std::move(point));
            } else if (number == 1) {
                // The reserved station ends the sections: the end line, or the same header met earlier.
                if (third == kEndStation)
                    return true;
                CrossSection section;
                section.station.text = third;
                section.station.value = tryParseNumber(third).value_or(std::nan(""));
                file.sections.push_back(std::move(section));
            }
            return false;
        });
        if (ended)
            break;
    }
    return file;
}

} // namespace velkor
