/*
 * Runs one conversion with a work folder, m_folder, and a host that provides optional input files
 * and receives progress. importReports clears old GSI files and then imports the reports. convert
 * then reads, each only when its option is set and the host gives a file, the cross-section file,
 * the terrain drawing and the slope-plan drawing. After that it reads the horizontal and then the
 * vertical section of the imported work lines, writes the GSI work files, and writes the document
 * in the chosen layout into the sink. ConversionResult collects the parts, warnings and the list
 * of inputs read.
 */
#include "pipeline/Conversion.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "text/Lines.h"
#include "text/Encoding.h"
#include "formats/netcad/SlopePlanReader.h"
#include "formats/landxml/ExactDocument.h"
#include "formats/gsi/Gsi.h"
#include "formats/landxml/StandardDocument.h"

namespace velkor {

// The base implementation ignores progress reports.
void ConversionHost::progress(ConversionStep, int) {}

ImportedReports Conversion::importReports(const ReportPaths& reports) {
    // Clearing first leaves no GSI file from an earlier run beside the new import.
    m_folder.removeGsiFiles();
    return velkor::importReports(reports, m_folder);
}

ConversionResult Conversion::convert(ImportedReports imported, const ConversionOptions& options,
                                     TextSink& document) {
    ConversionResult result;
    result.imported = std::move(imported);
    result.proposedDocument = xmlDocumentPath(result.imported.documentPath);
    // Only report paths that are set are listed as inputs.
    for (const auto& report : {result.imported.reports.horizontal, result.imported.reports.vertical})
        if (!report.empty())
            result.inputs.push_back(report);
    // Cleared again, so every GSI file in the folder comes from this conversion.
    m_folder.removeGsiFiles();

    if (options.crossSections) {
        if (const auto file = m_host.crossSectionFile()) {
            result.inputs.push_back(*file);
            CrossSectionFile sections;
            // Writes the copy lines and template GSI from whatever the sections hold at the moment
            // of the call.
            const auto saveWorkFiles = [&] {
                m_folder.write(m_folder.crossSectionCopy(), joinLines(sections.copyLines));
                m_folder.write(m_folder.templateGsi(), joinLines(templateGsi(sections)));
            };
            inFile(*file, [&] {
                const std::vector<std::string> lines =
                    file->empty() ? std::vector<std::string>() : splitLines(inputText(readInputFile(*file)));
                try {
                    readCrossSections(lines, sections);
                } catch (const Error&) {
                    saveWorkFiles(); // a bad line stops the step; the work files keep what came before it
                    throw;
                }
            });
            // On success the work files are written again with everything that was read.
            saveWorkFiles();
            result.crossSections = std::move(sections);
        }
    }
    if (options.terrain) {
        if (const auto file = m_host.terrainDrawing()) {
            result.inputs.push_back(*file);
            TerrainProgress progress;
            progress.reading = [&](std::uint64_t done, std::uint64_t total) {
                // A total of 0 is reported as 100 percent instead of dividing by zero; 3 of 4
                // gives 75.
                m_host.progress(ConversionStep::ReadingTerrain, total == 0 ? 100 : static_cast<int>(done * 100 / total));
            };
            progress.matching = [&](int percent) { m_host.progress(ConversionStep::MatchingTerrain, percent); };
            result.terrain = inFile(*file, [&] {
                if (file->empty())
                    return TerrainModel{};
                NczStream stream(*file);
                TerrainModel model = readTerrainModel(stream, progress);
                const std::size_t leftOut = facesWithoutPoints(model);
                // With no points, or every face left out, there is no surface; 10 faces all left
                // out report 0 faces in the message.
                if (model.points.empty() || model.faces.size() == leftOut)
                    throw Error("Çizimde arazi modeli yok (" + std::to_string(model.points.size()) + " nokta, " +
                                std::to_string(model.faces.size() - leftOut) +
                                " üçgen); arazi modeli noktalar ve üçgenlerden oluşur.");
                // Some faces left out only give a warning with their count and the file name; the
                // model is still used.
                if (leftOut > 0)
                    result.warnings.push_back(
                        std::to_string(leftOut) + " üçgenin bir köşesi hiçbir noktaya denk gelmediği için yüzeye "
                        "alınmadı (" + file->filename().string() + ").");
                return model;
            });
        }
    }
    if (options.slopePlan) {
        if (const auto file = m_host.slopePlanDrawing()) {
            result.inputs.push_back(*file);
            result.slopePlan = inFile(*file, [&] {
                if (file->empty())
                    return slopePlanAlignments({});
                NczStream stream(*file);
                const SlopePlan plan = readSlopePlan(stream);
                // A plan without axis points is an error, whose message names the layer prefix
                // searched.
                if (plan.axis.empty())
                    throw Error("Çizimde şevli plan ekseni yok: adı K_EKS ile başlayan bir katmanda nokta bulunamadı.");
                return slopePlanAlignments(plan);
            });
        }
    }

    const ReportPaths& reports = result.imported.reports;
    const WorkLines& workLines = result.imported.workLines;
    WorkFileAlignment read = inFile(reports.horizontal, [&] { return readHorizontalSection(workLines); });
    result.hasAlignment = read.hasHorizontal;
    if (read.hasHorizontal) {
        // The alignment GSI is written before the vertical section is read; the profile GSI only
        // when that read produced a profile.
        m_folder.write(m_folder.alignmentGsi(), joinLines(alignmentGsi(read.alignment, false)));
        inFile(reports.vertical, [&] { readVerticalSection(workLines, read); });
        if (read.alignment.profile)
            m_folder.write(m_folder.profileGsi(), joinLines(profileGsi(*read.alignment.profile)));
    }
    result.alignment = std::move(read.alignment);

    DocumentContent content;
    // A null pointer tells the document writer that the part is absent.
    content.alignment = result.hasAlignment ? &result.alignment : nullptr;
    content.crossSections = result.crossSections ? &*result.crossSections : nullptr;
    content.terrain = result.terrain ? &*result.terrain : nullptr;
    content.slopePlan = result.slopePlan ? &*result.slopePlan : nullptr;
    // Only the standard layout gets a document stamp.
    if (options.layout == DocumentLayout::Standard)
        writeStandardDocument(content, documentStamp(), document);
    else
        writeExactDocument(content, document);
    return result;
}

} // namespace velkor
