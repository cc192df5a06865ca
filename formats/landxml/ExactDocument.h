#pragma once

#include "formats/landxml/PartsXml.h"
#include "platform/TextSink.h"

#include <vector>

namespace velkor {

struct Alignment;
struct CrossSections;
struct TerrainModel;

// What goes into the document; a part that is not there is left out.
struct DocumentContent {
    const Alignment* alignment = nullptr; // none: the work file had no horizontal section
    const CrossSections* crossSections = nullptr;
    const TerrainModel* terrain = nullptr;
    const std::vector<Alignment>* slopePlan = nullptr;
    std::vector<const Alignment*> furtherAlignments; // of a LandXML input; the standard layout only
};

// Writes the LandXML 1.0 document in the layout NetCAD users' tools expect (Windows-1254, CR LF):
// the fixed head, the first alignment with its geometry, profile, cross sections and surface, then
// the slope-plan alignments. Without a first alignment the cross sections and the surface have no
// place and are left out.
void writeExactDocument(const DocumentContent& content, TextSink& sink);

} // namespace velkor
