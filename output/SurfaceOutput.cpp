/*
 * Builds the text of tmpc.xml for one TIN surface. The points of LBN get ids from 1 in their
 * order, and the face texts of LBE are numbered from 1 and appended unchanged. Every line is
 * indented with tabs and ended by CR LF, and writeSurface stores the result in the temp folder.
 */
#include "output/SurfaceOutput.h"

#include "common/TextFile.h"
#include "drawing/CoordinateText.h"

#include <charconv>

namespace velkor {

namespace {

void line(std::string& text, int tabs, std::string_view content) {
    text.append(tabs, '\t');
    text += content;
    text += "\r\n";
}

void appendNumber(std::string& text, std::size_t number) {
    char digits[24];
    // 24 characters hold any 64-bit unsigned value, which has at most 20 digits; to_chars returns
    // the end of the digits it wrote.
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

} // namespace

std::string surfaceText(const TerrainModel& model) {
    std::string text;
    // Only an estimate of the capacity; a larger model still works, because the string grows as
    // needed.
    text.reserve(64 * model.LBN.size() + 48 * model.LBE.size() + 256);
    line(text, 3, "<Surfaces>");
    line(text, 4, "<Surface name=\"1\" desc=\"Proje1\">");
    line(text, 5, "<Definition surfType=\"TIN\">");
    line(text, 6, "<Pnts>");
    for (std::size_t r = 0; r < model.LBN.size(); ++r) {
        // LandXML points are northing first: second coordinate, first coordinate, elevation.
        const auto [first, second, elevation] = splitCoordinateText(model.LBN[r]);
        text.append(7, '\t').append("<P id=\"");
        // Ids start at 1, so the third entry of LBN gets id "3".
        appendNumber(text, r + 1);
        text.append("\">").append(second).append(" ").append(first).append(" ").append(elevation).append("</P>\r\n");
    }
    line(text, 6, "</Pnts>");
    line(text, 6, "<Faces>");
    for (std::size_t f = 0; f < model.LBE.size(); ++f) {
        text.append(7, '\t').append("<F n=\"");
        appendNumber(text, f + 1);
        text.append("\">").append(model.LBE[f]).append("</F>\r\n");
    }
    line(text, 6, "</Faces>");
    line(text, 5, "</Definition>");
    line(text, 4, "</Surface>");
    line(text, 3, "</Surfaces>");
    return text;
}

void writeSurface(const TerrainModel& model, const std::filesystem::path& tempPath) {
    writeFile(tempPath / "tmpc.xml", surfaceText(model));
}

} // namespace velkor
