#pragma once

#include "model/Alignment.h"
#include "platform/TextSink.h"

#include <string>
#include <vector>

namespace velkor {

struct CrossSections;
struct TerrainModel;

// The CrossSects element of the first alignment: per section its points, their names and, from the
// second section on when the one before had points, the names it shares with that one. Written to the
// sink section by section.
void writeCrossSectionsXml(const CrossSections& file, TextSink& sink);

// Where the surface stands: inside the first alignment with each face numbered by its place in the
// model (Exact), or at the document's root with faces that carry only their corners (Standard).
enum class SurfaceLayout { Exact, Standard };

// The TIN surface, written to the sink as it is produced: points northing first, then the faces; a
// face with a corner that matched no point is left out.
void writeSurfaceXml(const TerrainModel& model, SurfaceLayout layout, TextSink& sink);

// The slope plan's alignments after the first one, each with its lines and a PVI per vertex.
std::string slopePlanXml(const std::vector<Alignment>& alignments);

} // namespace velkor
