#pragma once

#include "model/Alignment.h"
#include "platform/WorkFolder.h"
#include "formats/netcad/TerrainReader.h"
#include "formats/landxml/PartsXml.h"
#include "platform/TextSink.h"
#include "formats/netcad/CrossSectionFile.h"
#include "formats/netcad/ReportImport.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velkor {

// The long steps of a conversion, for progress displays.
enum class ConversionStep { ReadingTerrain, MatchingTerrain, WritingDocument };

// What a conversion asks and tells while it runs; the window answers with its dialogs, the command
// line from its arguments.
class ConversionHost {
public:
    virtual ~ConversionHost() = default;

    // The file of an optional part the user asked for. Nothing: the user cancelled, the part is left
    // out. An empty path: the user went on without choosing a file, the part is there but empty.
    virtual std::optional<std::filesystem::path> crossSectionFile() = 0;
    virtual std::optional<std::filesystem::path> terrainDrawing() = 0;
    virtual std::optional<std::filesystem::path> slopePlanDrawing() = 0;

    // Progress of a long step in percent. May throw CancelledError to stop the conversion.
    virtual void progress(ConversionStep step, int percent);
};

// The document's form: the LandXML 1.0 layout NetCAD users' tools expect, or LandXML 1.2 as the
// schema has it, for other programs.
enum class DocumentLayout { Exact, Standard };

// The optional parts asked for ("Enkesit", "Model", "Şevli plan") and the document's form.
struct ConversionOptions {
    bool crossSections = false;
    bool terrain = false;
    bool slopePlan = false;
    DocumentLayout layout = DocumentLayout::Exact;
};

// Everything a conversion made, in memory: what saving and the views need.
struct ConversionResult {
    ImportedReports imported;
    bool hasAlignment = false; // the work file had a horizontal section
    Alignment alignment;
    std::vector<Alignment> furtherAlignments; // a LandXML design's other alignments
    bool landXmlInput = false;                // a LandXML design: its GSI files are instrument files
    std::optional<CrossSectionFile> crossSections;
    std::optional<TerrainModel> terrain;
    std::optional<std::vector<SlopePlanAlignment>> slopePlan;
    std::filesystem::path proposedDocument; // the report's name with ".xml"
    std::vector<std::string> warnings;      // things the user should know; the result is still good
    std::vector<std::filesystem::path> inputs; // every file read: the reports and the optional parts

    // The alignment (when there is one) and the further alignments, in order.
    std::vector<const Alignment*> alignments() const {
        std::vector<const Alignment*> all;
        if (hasAlignment)
            all.push_back(&alignment);
        for (const Alignment& further : furtherAlignments)
            all.push_back(&further);
        return all;
    }
};

// One conversion in a work folder: the reports ("Tamam"), then the optional parts in the order cross
// sections, terrain model, slope plan, then the alignment and its profile, the GSI files and the
// document. Work files (tmp.cks, tmp.gec, tmp.kse, aln.gsi, prf.gsi, crs.gsi) are written to the folder
// and never read back; an error leaves those written before it.
class Conversion {
public:
    Conversion(WorkFolder folder, ConversionHost& host) : m_folder(std::move(folder)), m_host(host) {}

    const WorkFolder& folder() const { return m_folder; }

    // Reads the reports and writes tmp.cks and tmp.gec. Throws Error with the report and its line.
    ImportedReports importReports(const ReportPaths& reports);

    // The rest of the conversion; the document goes to `document` (Windows-1254, CR LF) as it is
    // produced. Throws Error with the input and its place.
    ConversionResult convert(ImportedReports imported, const ConversionOptions& options, TextSink& document);

private:
    WorkFolder m_folder;
    ConversionHost& m_host;
};

} // namespace velkor
