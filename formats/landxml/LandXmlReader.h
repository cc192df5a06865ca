#pragma once

#include "model/Alignment.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velkor {

// The road design of a LandXML file (1.0, 1.1, 1.2, or a national variant in its own namespace):
// its alignments in the model's terms, lengths and coordinates in metres.
struct LandXmlDesign {
    std::string linearUnit;      // as the file declares it ("meter", "foot", "USSurveyFoot" ...)
    double metresPerUnit = 1;    // international foot 0.3048, US survey foot 1200/3937
    double metresPerElevationUnit = 1;
    std::vector<std::string> names; // of every alignment in the file (UTF-8, as the file spells them), read or not
    std::vector<Alignment> alignments; // their names in Windows-1254, as the writers take them
    std::vector<std::string> alignmentNames; // the names of `alignments` as the file spells them (UTF-8)
    std::vector<std::string> warnings; // breaks between elements, with station and size (UTF-8)
};

// The largest LandXML file read. It is read as a stream, so the limit only keeps a run within hours:
// a design beside a terrain model of a hundred million points holds some 8 GB.
inline constexpr std::uint64_t kLandXmlLimit = 16ull << 30;

// True for a regular file or a pipe whose first element, however far into the file (after comments,
// processing instructions, a document type), is LandXML in any namespace. Never throws.
bool isLandXmlFile(const std::filesystem::path& path);

// Whether `given` (UTF-8) names the alignment a file calls `name`: as the file spells it, or as the
// written documents spell it (in Windows-1254, where letters it lacks are changed).
bool namesAlignment(const std::string& given, const std::string& name);

// Reads the alignments of a LandXML document. Horizontal geometry comes from CoordGeom (Line, Curve,
// clothoid Spiral), directions from the coordinates, never from `dir` attributes (design systems
// write them in different conventions); zero-length elements are skipped. The design profile is a
// ProfAlign (PVI, ParaCurve, CircCurve), the first unless `profiles` names another; ground profiles
// (ProfSurf) are left out. Warnings about an alignment begin with its name ("Eksen A: ..."). External
// entities are never loaded; what is not read (surfaces, long texts) is passed over, however large.
// Only the alignments whose name (UTF-8, as the file spells it) `wanted` accepts are read, all when
// it is empty, so an element the model cannot hold in one alignment does not stop the others; a name
// that Windows-1254 cannot hold is said in a warning. Throws Error with the line for malformed XML,
// another root, a file without alignments, a point or profile text holding more numbers than it may
// or a number that does not read (a decimal comma), and any element the model cannot hold (named,
// with its station).
// Where an alignment has several design profiles, `profiles` names the one to use (alignment name to
// profile name, UTF-8; the first when the alignment is not named): a name the alignment does not have is
// an Error naming those it has.
LandXmlDesign readLandXml(const std::string& bytes, const std::function<bool(const std::string&)>& wanted = {},
                          const std::map<std::string, std::string>& profiles = {});

// The same from a file, read as a stream (a pipe from the bytes readInputFile keeps). Throws Error,
// with the file, also for a file that cannot be read or is over kLandXmlLimit.
LandXmlDesign readLandXmlFile(const std::filesystem::path& file,
                              const std::function<bool(const std::string&)>& wanted = {},
                              const std::map<std::string, std::string>& profiles = {});

} // namespace velkor
