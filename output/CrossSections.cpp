#include "output/CrossSections.h"

#include "common/Numbers.h"
#include "common/TextFields.h"
#include "common/TextFile.h"
#include "common/Xml.h"
#include "output/Gsi.h"

#include <algorithm>
#include <unordered_set>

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

void addLine(std::string& text, const std::string& line) {
    text += line;
    text += "\r\n";
}

std::string join(const std::vector<std::string>& items, const char* separator) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += separator;
        text += items[i];
    }
    return text;
}

// The section being read: point values (offset, height), escaped and plain names.
struct Section {
    std::vector<std::string> values;
    std::vector<std::string> escapedNames;
    std::vector<std::string> names;
};

void openSection(std::string& xml, const std::string& station) {
    addLine(xml, "\t\t\t\t<CrossSect sta=\"" + xmlEscape(station) + "\">");
    addLine(xml, "\t\t\t\t\t<CrossSectSurf name=\"Cst\">");
}

// Points, names, and when the section before had points, the names shared with it as pairs.
void closeSection(std::string& xml, const Section& current, const std::vector<std::string>& previousNames) {
    addLine(xml, "\t\t\t\t\t\t<PntList2D>" + join(current.values, " ") + "</PntList2D>");
    addLine(xml, "\t\t\t\t\t\t<Feature code=\"RR Vertex Name\">" + join(current.escapedNames, ",") + "</Feature>");
    if (!previousNames.empty()) {
        const std::unordered_set<std::string> previous(previousNames.begin(), previousNames.end());
        std::vector<std::string> pairs;
        for (std::size_t i = 0; i < current.names.size(); ++i)
            if (previous.contains(current.names[i])) {
                pairs.push_back(current.escapedNames[i]);
                pairs.push_back(current.escapedNames[i]);
            }
        addLine(xml, "\t\t\t\t\t\t\t<Feature code=\"RR Vertex Connections\">");
        addLine(xml, "\t\t\t\t\t\t\t<Feature code=\"RR Vertex Interpolate\">" + join(pairs, ",") + "</Feature>");
        addLine(xml, "\t\t\t\t\t\t</Feature>");
    }
    addLine(xml, "\t\t\t\t\t</CrossSectSurf>");
    addLine(xml, "\t\t\t\t</CrossSect>");
}

} // namespace

void buildCrossSections(const std::vector<std::string>& fileLines, CrossSectionTexts& texts) {
    std::vector<std::string> lines = fileLines;
    for (auto& line : lines) {
        applyLetterRule(line);
        addLine(texts.kse, line);
    }
    lines.emplace_back(kEndLine);
    addLine(texts.kse, kEndLine);

    addLine(texts.gsi, gsiCrossSectionHeader());
    addLine(texts.xml, "\t\t\t<CrossSects>");
    bool started = false;
    Section current;
    std::vector<std::string> previousNames;
    std::string station;
    for (const auto& line : lines) {
        std::string rest = line;
        const std::string kind = nextField(rest);
        const std::string second = nextField(rest);
        const std::string third = nextField(rest);
        const std::string name = nextField(rest);
        const long long number = parseInteger(kind);
        if (number == 0) {
            // Point: offset and height in the "%12.6f" form without fill.
            const std::string offset = formatFixed(parseNumber(second), 6);
            const std::string height = formatFixed(parseNumber(third), 6);
            current.values.push_back(offset);
            current.values.push_back(height);
            current.names.push_back(name);
            current.escapedNames.push_back(xmlEscape(name));
            addLine(texts.gsi, gsiTemplatePointRecord(station, offset, height));
        } else if (number == 1) {
            if (started)
                closeSection(texts.xml, current, previousNames);
            // The reserved station ends the sections: the end line, or the same header met earlier.
            if (third == kEndStation)
                break;
            openSection(texts.xml, third);
            previousNames = std::move(current.names);
            current = Section{};
            station = third;
            started = true;
        }
    }
    addLine(texts.xml, "\t\t\t</CrossSects>");
}

void writeCrossSections(const std::filesystem::path& input, const std::filesystem::path& tempPath) {
    CrossSectionTexts texts;
    const auto save = [&] {
        writeFile(tempPath / "tmp.kse", texts.kse);
        writeFile(tempPath / "crs.gsi", texts.gsi);
        writeFile(tempPath / "tmp1.xml", texts.xml);
    };
    try {
        buildCrossSections(readTextLines(input), texts);
    } catch (...) {
        save(); // a bad line stops the step; the outputs keep what was made before it
        throw;
    }
    save();
}

} // namespace velkor
