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
void ApplyLetterRule(std::string& line) {
    const bool minus = line.find('-') != std::string::npos;
    for (char& c : line) {
        if (minus && (c == 'A' || c == 'a'))
            c = 'O';
        else if (!minus && (c == 'O' || c == 'o'))
            c = 'A';
    }
}

void AddLine(std::string& text, const std::string& line) {
    text += line;
    text += "\r\n";
}

std::string Join(const std::vector<std::string>& items, const char* separator) {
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

void OpenSection(std::string& xml, const std::string& station) {
    AddLine(xml, "\t\t\t\t<CrossSect sta=\"" + XmlEscape(station) + "\">");
    AddLine(xml, "\t\t\t\t\t<CrossSectSurf name=\"Cst\">");
}

// Points, names, and when the section before had points, the names shared with it as pairs.
void CloseSection(std::string& xml, const Section& current, const std::vector<std::string>& previousNames) {
    AddLine(xml, "\t\t\t\t\t\t<PntList2D>" + Join(current.values, " ") + "</PntList2D>");
    AddLine(xml, "\t\t\t\t\t\t<Feature code=\"RR Vertex Name\">" + Join(current.escapedNames, ",") + "</Feature>");
    if (!previousNames.empty()) {
        const std::unordered_set<std::string> previous(previousNames.begin(), previousNames.end());
        std::vector<std::string> pairs;
        for (std::size_t i = 0; i < current.names.size(); ++i)
            if (previous.contains(current.names[i])) {
                pairs.push_back(current.escapedNames[i]);
                pairs.push_back(current.escapedNames[i]);
            }
        AddLine(xml, "\t\t\t\t\t\t\t<Feature code=\"RR Vertex Connections\">");
        AddLine(xml, "\t\t\t\t\t\t\t<Feature code=\"RR Vertex Interpolate\">" + Join(pairs, ",") + "</Feature>");
        AddLine(xml, "\t\t\t\t\t\t</Feature>");
    }
    AddLine(xml, "\t\t\t\t\t</CrossSectSurf>");
    AddLine(xml, "\t\t\t\t</CrossSect>");
}

} // namespace

void BuildCrossSections(const std::vector<std::string>& fileLines, CrossSectionTexts& texts) {
    std::vector<std::string> lines = fileLines;
    for (auto& line : lines) {
        ApplyLetterRule(line);
        AddLine(texts.kse, line);
    }
    lines.emplace_back(kEndLine);
    AddLine(texts.kse, kEndLine);

    AddLine(texts.gsi, GsiCrossSectionHeader());
    AddLine(texts.xml, "\t\t\t<CrossSects>");
    bool started = false;
    Section current;
    std::vector<std::string> previousNames;
    std::string station;
    for (const auto& line : lines) {
        std::string rest = line;
        const std::string kind = NextField(rest);
        const std::string second = NextField(rest);
        const std::string third = NextField(rest);
        const std::string name = NextField(rest);
        const long long number = ParseInteger(kind);
        if (number == 0) {
            // Point: offset and height in the "%12.6f" form without fill.
            const std::string offset = FormatFixed(ParseNumber(second), 6);
            const std::string height = FormatFixed(ParseNumber(third), 6);
            current.values.push_back(offset);
            current.values.push_back(height);
            current.names.push_back(name);
            current.escapedNames.push_back(XmlEscape(name));
            AddLine(texts.gsi, GsiTemplatePointRecord(station, offset, height));
        } else if (number == 1) {
            if (started)
                CloseSection(texts.xml, current, previousNames);
            // The reserved station ends the sections: the end line, or the same header met earlier.
            if (third == kEndStation)
                break;
            OpenSection(texts.xml, third);
            previousNames = std::move(current.names);
            current = Section{};
            station = third;
            started = true;
        }
    }
    AddLine(texts.xml, "\t\t\t</CrossSects>");
}

void WriteCrossSections(const std::filesystem::path& input, const std::filesystem::path& tempPath) {
    CrossSectionTexts texts;
    const auto save = [&] {
        WriteFile(tempPath / "tmp.kse", texts.kse);
        WriteFile(tempPath / "crs.gsi", texts.gsi);
        WriteFile(tempPath / "tmp1.xml", texts.xml);
    };
    try {
        BuildCrossSections(ReadTextLines(input), texts);
    } catch (...) {
        save(); // a bad line stops the step; the outputs keep what was made before it
        throw;
    }
    save();
}

} // namespace velkor
