#pragma once

#include "model/Alignment.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velkor {

struct CrossSections;

// GSI-16 road files as survey instruments load them (the road format of Leica's TPS1000/1100 Road
// programs): one horizontal file (ALN?????.GSI) and one vertical file (PRF?????.GSI) per alignment,
// each a header, one record per element and the end record; a template file (CRS?????.GSI) of the
// cross sections. Records are built as in the default files (output/Gsi.h) with these differences:
// curve radius and spiral parameter carry the minus sign of every element that turns left; every
// line of the template file ends in a blank, its word 11 is the section's number and its points run
// from the leftmost offset to the rightmost. A number too large for a word's 16 digits stops the
// writing with an Error naming the element.

// The horizontal file's records. An element's record holds its point at the station it writes (to the
// millimetre), or at an angle point (kinksOf) the vertex itself. Throws Error for a spiral between two
// arcs, which the road format cannot hold (a spiral there must begin or end at infinite radius).
std::vector<std::string> instrumentAlignmentGsi(const Alignment& alignment);

// The vertical file's records: a straight grade at the start, at every intersection point without a
// curve and at every curve's end, a parabola at every curve's start with its parameter
// L / (grade out - grade in) (negative for a crest), the end record at the last point.
std::vector<std::string> instrumentProfileGsi(const Profile& profile);

// The template file's records: the header, then the points of every section numbered from 1.
std::vector<std::string> instrumentTemplateGsi(const CrossSections& file);

// Splits a file's records (header, element records, end record) into files of at most `maxRecords`
// records each (0: no limit), every one complete: it ends with an end record at the station where the
// next one starts with the header and the record of the element there. Throws Error for a limit
// below 3, which would leave no room for an element.
std::vector<std::vector<std::string>> completePieces(const std::vector<std::string>& records, std::size_t maxRecords);

// One file to write: its 8.3 name and its records.
struct GsiFile {
    std::string name;
    std::vector<std::string> records;
};

// True for a name of the instruments' series, ALN, PRF or CRS and five digits with ".GSI" (any case).
bool isInstrumentGsiFileName(const std::string& name);

// "ALN00001.GSI" for ("ALN", 1): the instruments' 8.3 names.
std::string instrumentGsiFileName(const char* prefix, std::size_t number);

// Every instrument file of a conversion, named ALN00001.GSI, PRF00001.GSI, CRS00001.GSI upwards. The
// horizontal and vertical files of one alignment share a number: alignment after alignment, each
// taking as many numbers as its longer file has pieces. An alignment with breaks is written as one
// alignment per run (splitAtBreaks), each with the whole profile. `sections` may be null.
std::vector<GsiFile> instrumentGsiFiles(const std::vector<const Alignment*>& alignments,
                                        const CrossSections* sections, std::size_t maxRecords);

} // namespace velkor
