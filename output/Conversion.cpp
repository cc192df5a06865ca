/*
 * Runs one conversion. It reads the optional cross sections, terrain and slope plan from files the
 * host supplies, then the horizontal and vertical sections of the imported work lines, writing GSI
 * work files along the way. ConversionResult collects everything read, and a DocumentContent of
 * pointers into it is written as the exact document. importReports and convert both clear the
 * folder's GSI files first, so none from an earlier run sits beside new ones.
 */
#include "output/Conversion.h"

#include "common/Error.h"
#include "common/TextFile.h"
#include "drawing/SlopePlanReader.h"
#include "output/ExactDocument.h"
#include "output/Gsi.h"

namespace velkor {

// The default host ignores progress.
void ConversionHost::progress(ConversionStep, int) {}

ImportedReports Conversion::importReports(const ReportPaths& reports) {
    m_folder.removeGsiFiles();
    return velkor::importReports(reports, m_folder);
}

ConversionResult Conversion::convert(ImportedReports imported, const ConversionOptions& options,
                                     TextSink& document) {
    ConversionResult result;
    result.imported = std::move(imported);
    result.proposedDocument = xmlDocumentPath(result.imported.documentPath);
    m_folder.removeGsiFiles();

    if (options.crossSections) {
        if (const auto file = m_host.crossSectionFile()) {
            CrossSectionFile sections;
            // Saves the copied lines and the template GSI from whatever `sections` holds at the
            // time of the call.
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
            saveWorkFiles();
            result.crossSections = std::move(sections);
        }
    }
    if (options.terrain) {
        if (const auto file = m_host.terrainDrawing()) {
            TerrainProgress progress;
            progress.reading = [&](std::uint64_t done, std::uint64_t total) {
                // The percent is done · 100 / total. A total of 0 counts as finished instead of
                // dividing by zero.
                m_host.progress(ConversionStep::ReadingTerrain, total == 0 ? 100 : static_cast<int>(done * 100 / total));
            };
            progress.matching = [&](int percent) { m_host.progress(ConversionStep::MatchingTerrain, percent); };
            result.terrain = inFile(*file, [&] {
                // An empty path gives an empty terrain model.
                if (file->empty())
                    return TerrainModel{};
                NczStream stream(*file);
                return readTerrainModel(stream, progress);
            });
        }
    }
    if (options.slopePlan) {
        if (const auto file = m_host.slopePlanDrawing()) {
            result.slopePlan = inFile(*file, [&] {
                // An empty path gives the alignments of an empty slope plan.
                if (file->empty())
                    return slopePlanAlignments({});
                NczStream stream(*file);
                return slopePlanAlignments(readSlopePlan(stream));
            });
        }
    }

    const ReportPaths& reports = result.imported.reports;
    const WorkLines& workLines = result.imported.workLines;
    WorkFileAlignment read = inFile(reports.horizontal, [&] { return readHorizontalSection(workLines); });
    result.hasAlignment = read.hasHorizontal;
    if (read.hasHorizontal) {
        // The alignment GSI is written before the vertical section is read. The profile GSI is
        // written only when that section produced a profile.
        m_folder.write(m_folder.alignmentGsi(), joinLines(alignmentGsi(read.alignment, false)));
        inFile(reports.vertical, [&] { readVerticalSection(workLines, read); });
        if (read.alignment.profile)
            m_folder.write(m_folder.profileGsi(), joinLines(profileGsi(*read.alignment.profile)));
    }
    result.alignment = std::move(read.alignment);

    DocumentContent content;
    // Absent parts are passed as null. The pointers reach into `result` and are used before it is
    // returned.
    content.alignment = result.hasAlignment ? &result.alignment : nullptr;
    content.crossSections = result.crossSections ? &*result.crossSections : nullptr;
    content.terrain = result.terrain ? &*result.terrain : nullptr;
    content.slopePlan = result.slopePlan ? &*result.slopePlan : nullptr;
    writeExactDocument(content, document);
    return result;
}

} // namespace velkor
