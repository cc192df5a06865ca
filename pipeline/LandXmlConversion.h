#pragma once

#include "pipeline/Conversion.h"
#include "platform/TextSink.h"

#include <filesystem>

namespace velkor {

// A LandXML design opened as a conversion: every alignment in the result (the first as `alignment`,
// the rest as `furtherAlignments`), the reader's warnings, the file as the one input, and the
// LandXML 1.2 document of them all written to `document`. Throws Error with the file and line.
ConversionResult convertLandXmlFile(const std::filesystem::path& file, TextSink& document);

// The document name proposed for a design: its name with ".velkor.xml", so it never replaces it.
std::filesystem::path landXmlDocumentPath(const std::filesystem::path& file);

} // namespace velkor
