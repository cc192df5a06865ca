#pragma once

#include "formats/driver/InputDriver.h"
#include "formats/driver/OutputDriver.h"

#include <filesystem>

namespace velkor {

// A road design in LandXML from another design system (1.0, 1.1, 1.2 or a national variant).
const InputDriver& landXmlDesignDriver();

// The LandXML document: the 1.0 layout NetCAD users' tools read, or LandXML 1.2 as its schema has it.
// A design from another system gets the 1.2 document only when it is asked for.
const OutputDriver& documentDriver();

// The document of the road under the options, as Windows-1254 text with CR LF line ends (the window's
// view shows it; the saved file is its UTF-8 form).
void writeDocument(const Road& road, const OutputOptions& options, TextSink& sink, Feedback& feedback);

// The document name proposed for a design: its name with ".velkor.xml", so it never replaces it.
std::filesystem::path landXmlDocumentPath(const std::filesystem::path& design);

} // namespace velkor
