#pragma once

#include "formats/driver/OutputDriver.h"
#include "formats/landxml/ExactDocument.h"
#include "platform/TextSink.h"

#include <string>
#include <vector>

namespace velkor {

// Writes a LandXML 1.2 document that schema-following readers take (Windows-1254 text, CR LF, saved
// as UTF-8): the 1.2 namespace, `stamp`, VELKOR and its version as the application; each alignment's
// elements as its continuous chain (ContinuousChain.h), every element starting where the one before
// ends, with enough decimals that start, end, centre and PI agree with its radius, length and
// directions to far below 0.01 mm; cross sections as CrossSectPnt points named by
// their point names; the slope plan as further alignments with unique, non-empty names; the terrain
// model as a TIN surface at the document's root. Throws Error naming the element or section for a
// value that is not a number.
void writeStandardDocument(const DocumentContent& content, const DocumentStamp& stamp, TextSink& sink);

// Names the alignments keep: unique within the document, never empty; a blank name becomes "Eksen N"
// (N its place in the list, from 1), a repeated one gets " (2)", " (3)" ... In time linear in the
// count, however many share a name.
std::vector<std::string> uniqueNames(const std::vector<std::string>& wanted);

} // namespace velkor
