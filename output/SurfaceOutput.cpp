#include "output/SurfaceOutput.h"

#include "common/TextFile.h"
#include "drawing/CoordinateText.h"

#include <charconv>

namespace velkor {

namespace {

void Line(std::string& text, int tabs, std::string_view content) {
    text.append(tabs, '\t');
    text += content;
    text += "\r\n";
}

void AppendNumber(std::string& text, std::size_t number) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

} // namespace

std::string SurfaceText(const TerrainModel& model) {
    std::string text;
    text.reserve(64 * model.LBN.size() + 48 * model.LBE.size() + 256);
    Line(text, 3, "<Surfaces>");
    Line(text, 4, "<Surface name=\"1\" desc=\"Proje1\">");
    Line(text, 5, "<Definition surfType=\"TIN\">");
    Line(text, 6, "<Pnts>");
    for (std::size_t r = 0; r < model.LBN.size(); ++r) {
        // LandXML points are northing first: second coordinate, first coordinate, elevation.
        const auto [first, second, elevation] = SplitCoordinateText(model.LBN[r]);
        text.append(7, '\t').append("<P id=\"");
        AppendNumber(text, r + 1);
        text.append("\">").append(second).append(" ").append(first).append(" ").append(elevation).append("</P>\r\n");
    }
    Line(text, 6, "</Pnts>");
    Line(text, 6, "<Faces>");
    for (std::size_t f = 0; f < model.LBE.size(); ++f) {
        text.append(7, '\t').append("<F n=\"");
        AppendNumber(text, f + 1);
        text.append("\">").append(model.LBE[f]).append("</F>\r\n");
    }
    Line(text, 6, "</Faces>");
    Line(text, 5, "</Definition>");
    Line(text, 4, "</Surface>");
    Line(text, 3, "</Surfaces>");
    return text;
}

void WriteSurface(const TerrainModel& model, const std::filesystem::path& tempPath) {
    WriteFile(tempPath / "tmpc.xml", SurfaceText(model));
}

} // namespace velkor
