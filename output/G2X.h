#pragma once

#include <filesystem>
#include <string>

namespace velkor {

// The optional parts ticked in the report dialog ("Enkesit", "Model", "Şevli plan").
struct ConversionOptions {
    bool crossSections = false; // cb1: joins tmp1.xml
    bool surface = false;       // cb2: joins tmpc.xml
    bool slopePlan = false;     // cb3: joins tmps.xml
};

// Builds the LandXML document from tmp.gec in `tempPath`, writes aln.gsi and prf.gsi there, joins the
// part files of the ticked options and deletes them. Returns the document as Windows-1254 text with
// CR LF after every line. Throws Error (a number that does not read, an impossible element).
std::string G2X(const std::filesystem::path& tempPath, const ConversionOptions& options);

} // namespace velkor
