#include "output/G2X.h"

#include "common/TextFile.h"
#include "output/HorizontalOutput.h"
#include "output/Sections.h"
#include "output/VerticalOutput.h"

#include <vector>

namespace velkor {
namespace {

// The fixed head of every document; date and time are fixed values, not the time of the conversion.
const char* const kHeadLines[] = {
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
    "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.0\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
    "xsi:schemaLocation=\"http://www.landxml.org/schema/LandXML-1.0 "
    "http://www.landxml.org/schema/LandXML-1.0/LandXML-1.0.xsd\"",
    "date=\"2014-09-10\" time=\"09:04:48\" version=\"1.0\">",
    "\t<Units>",
    "\t\t<Metric areaUnit=\"hectare\" linearUnit=\"meter\" volumeUnit=\"cubicMeter\" pressureUnit=\"mmHG\" "
    "angularUnit=\"decimal degrees\" directionUnit=\"decimal degrees\" temperatureUnit=\"celsius\"></Metric>",
    "\t</Units>",
    "\t<Project name=\"Proje1\"></Project>",
    "\t<Application name=\"TarveloCAD\" manufacturer=\"Tarvelo Software, Inc.\" version=\" 6.0.9.7\" "
    "manufacturerURL=\"https://www.landxml.org\"></Application>",
    "\t<Alignments name=\"Proje1\">",
};

void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

// Copies a part file's lines unchanged (a missing file gives none) and removes the file.
void joinPartFile(std::vector<std::string>& document, const std::filesystem::path& path) {
    append(document, readTextLines(path));
    removeQuietly(path);
}

} // namespace

std::string G2X(const std::filesystem::path& tempPath, const ConversionOptions& options) {
    const std::vector<std::string> workLines = loadLines(tempPath / "tmp.gec");
    std::vector<std::string> document(std::begin(kHeadLines), std::end(kHeadLines));
    const SectionBounds bounds = scanSections(workLines);

    // Without a horizontal section there is no first alignment to hold the profile, cross sections
    // and surface; the document then holds only the slope-plan alignments and is still closed.
    if (bounds.horizontal) {
        const SectionOutput alignment = horizontalAlignment(workLines, bounds);
        saveLines(tempPath / "aln.gsi", alignment.gsi);
        append(document, alignment.xml);
        if (bounds.vertical) {
            const SectionOutput profile = verticalProfile(workLines, bounds);
            saveLines(tempPath / "prf.gsi", profile.gsi);
            append(document, profile.xml);
        }
    }
    const std::filesystem::path crossSections = tempPath / "tmp1.xml";
    const std::filesystem::path surface = tempPath / "tmpc.xml";
    const std::filesystem::path slopePlan = tempPath / "tmps.xml";
    if (bounds.horizontal) {
        if (options.crossSections)
            joinPartFile(document, crossSections);
        if (options.surface)
            joinPartFile(document, surface);
        document.push_back("\t\t</Alignment>");
    } else {
        if (options.crossSections)
            removeQuietly(crossSections);
        if (options.surface)
            removeQuietly(surface);
    }
    if (options.slopePlan)
        joinPartFile(document, slopePlan);
    document.push_back("\t</Alignments>");
    document.push_back("</LandXML>");

    // The document goes through tmp.xml as the view loads it, and only a complete one is returned.
    const std::filesystem::path documentPath = tempPath / "tmp.xml";
    saveLines(documentPath, document);
    const std::string text = joinLines(loadLines(documentPath));
    removeQuietly(documentPath);
    return text;
}

} // namespace velkor
