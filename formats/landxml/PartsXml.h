#pragma once

#include "formats/netcad/SlopePlanReader.h"
#include "platform/TextSink.h"

#include <string>
#include <vector>

namespace velkor {

struct CrossSectionFile;
struct TerrainModel;

// The CrossSects element of the first alignment: per section its points, their names and, from the
// second section on when the one before had points, the names it shares with that one.
std::string crossSectionsXml(const CrossSectionFile& file);

// Where the surface stands: inside the first alignment with each face numbered by its place in the
// model (Exact), or at the document's root with faces that carry only their corners (Standard).
enum class SurfaceLayout { Exact, Standard };

// The TIN surface, written to the sink as it is produced: points northing first, then the faces; a
// face with a corner that matched no point is left out.
void writeSurfaceXml(const TerrainModel& model, SurfaceLayout layout, TextSink& sink);

// One further alignment of the slope plan: a chain of lines through its vertices.
struct SlopePlanAlignment {
    std::string name; // "Ax" for the axis, else the polyline's label (Windows-1254, not escaped)
    std::vector<PlanVertex> vertices;
    std::vector<double> lengths; // between consecutive vertices, rounded to millimetres
};

// The slope plan's alignments: the axis "Ax" when there are axis points, then one per slope line.
// Throws ConversionError for a vertex that is not a number and FloatingPointError for a distance too
// large to round.
std::vector<SlopePlanAlignment> slopePlanAlignments(const SlopePlan& plan);

// The further alignments, each with its lines and a PVI per vertex.
std::string slopePlanXml(const std::vector<SlopePlanAlignment>& alignments);

} // namespace velkor
