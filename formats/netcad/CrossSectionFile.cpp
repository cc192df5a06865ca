#include "formats/netcad/CrossSectionFile.h"

#include "text/Encoding.h"
#include "platform/Error.h"
#include "text/Lines.h"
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

// The third field of a line: a header's station.
std::string thirdField(std::string line) {
    nextField(line);
    nextField(line);
    return nextField(line);
}

// The file read one line at a time: each line as the file has it, then the end line.
class CrossSectionLines {
public:
    void add(std::string_view fileLine) {
        std::string line(fileLine);
        applyLetterRule(line);
        ++m_lineNumber;
        if (!m_ended)
            atLine(m_lineNumber, [&] { read(line, fileLine); });
    }

    CrossSections finish() {
        add(kEndLine);
        return std::move(m_file);
    }

private:
    void read(const std::string& line, std::string_view fileLine) {
        std::string rest = line;
        const std::string kind = nextField(rest);
        const std::string second = nextField(rest);
        const std::string third = nextField(rest);
        const std::string name = nextField(rest);
        const long long number = parseInteger(kind);
        if (number == 0) {
            CrossSectionPoint point{sixDecimals(second), sixDecimals(third), name};
            // The template record takes the section's station as a number; a point before the
            // first header has none.
            if (m_file.sections.empty())
                throw ConversionError("");
            if (std::isnan(m_file.sections.back().station.value)) {
                // Named where the header stands and as it is written there, before the letter rule.
                ConversionError error(cp1254ToUtf8(thirdField(m_headerText)));
                error.setLine(m_headerLine);
                throw error;
            }
            m_file.sections.back().points.push_back(std::move(point));
        } else if (number == 1) {
            // The reserved station ends the sections: the end line, or the same header met earlier.
            if (third == kEndStation) {
                m_ended = true;
                return;
            }
            CrossSection section;
            section.station.text = third;
            section.station.value = tryParseNumber(third).value_or(std::nan(""));
            section.sourceLine = m_lineNumber;
            m_file.sections.push_back(std::move(section));
            m_headerLine = m_lineNumber;
            m_headerText = fileLine;
        }
    }

    CrossSections m_file;
    std::size_t m_lineNumber = 0;
    std::size_t m_headerLine = 0; // of the latest header, and its text as the file has it
    std::string m_headerText;
    bool m_ended = false;
};

} // namespace

std::string crossSectionWorkText(std::string_view text) {
    std::string copy;
    copy.reserve(text.size() + 32);
    const auto add = [&](std::string_view fileLine) {
        std::string line(fileLine);
        applyLetterRule(line);
        copy += line;
        copy += "\r\n";
    };
    forEachLine(text, add);
    add(kEndLine);
    return copy;
}

CrossSections readCrossSections(const std::vector<std::string>& fileLines) {
    CrossSectionLines reader;
    for (const std::string& line : fileLines)
        reader.add(line);
    return reader.finish();
}

CrossSections readCrossSectionText(std::string_view text) {
    CrossSectionLines reader;
    forEachLine(text, [&](std::string_view line) { reader.add(line); });
    return reader.finish();
}

} // namespace velkor
