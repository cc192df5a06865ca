#pragma once

#include "model/Alignment.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velkor {

// The road design of a LandXML file (1.0, 1.1, 1.2, or a national variant in its own namespace):
// its alignments in the model's terms, lengths and coordinates in metres.
struct LandXmlDesign {
    std::string linearUnit;      // as the file declares it ("meter", "foot", "USSurveyFoot" ...)
    double metresPerUnit = 1;    // international foot 0.3048, US survey foot 1200/3937
    double metresPerElevationUnit = 1;
    std::vector<std::string> names; // of every alignment in the file (Windows-1254), read or not
    std::vector<Alignment> alignments;
    std::vector<std::string> warnings; // breaks between elements, with station and size (UTF-8)
};

// True when the bytes look like an XML document whose root element is LandXML.
bool looksLikeLandXml(const std::string& bytes);

// True for a readable regular file whose first kilobytes look like a LandXML document.
bool isLandXmlFile(const std::filesystem::path& path);

// Reads the alignments of a LandXML document. Horizontal geometry comes from CoordGeom (Line, Curve,
// clothoid Spiral), directions from the coordinates, never from `dir` attributes (design systems
// write them in different conventions); zero-length elements are skipped. The design profile is the
// first ProfAlign (PVI, ParaCurve, CircCurve); ground profiles (ProfSurf) are left out. External
// entities are never loaded. Only the alignments whose name (Windows-1254) `wanted` accepts are
// read, all when it is empty, so an element the model cannot hold in one alignment does not stop
// the others. Throws Error with the line for malformed XML, another root, a file without
// alignments, and any element the model cannot hold (named, with its station).
LandXmlDesign readLandXml(const std::string& bytes, const std::function<bool(const std::string&)>& wanted = {});

} // namespace velkor
