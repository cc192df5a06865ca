/*
 * Provides the NetCAD input drivers, each of which recognises one file kind and adds its part to
 * the Road, and the output driver that writes the cleaned work-file copy. Reports are told apart
 * by their third line, cross-section files by extension, and .ncz drawings by extension plus
 * whether the layer table has a K_EKS layer, which splits drawings between the terrain and
 * slope-plan drivers. The vertical report only attaches a profile, so the horizontal report's
 * alignment must already be in the road when it is read. Each driver is a function-local static
 * handed out by reference.
 */
#include "formats/netcad/NetcadDrivers.h"

#include "formats/netcad/CrossSectionFile.h"
#include "formats/netcad/HorizontalReport.h"
#include "formats/netcad/NczStream.h"
#include "formats/netcad/ReportKind.h"
#include "formats/netcad/SlopePlanReader.h"
#include "formats/netcad/TerrainReader.h"
#include "formats/netcad/VerticalReport.h"
#include "formats/netcad/WorkFile.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/WorkFolder.h"
#include "text/Encoding.h"
#include "text/Lines.h"


namespace velkor {

namespace {

// The lines of a report, read once; its working copy tmp.cks is written from the same bytes when the
// request has a work folder.
std::vector<std::string> reportLines(const std::filesystem::path& file, const Request& request) {
    // The limit bounds the read. The copy is the raw bytes as read, written before decoding, so it
    // exists even when working through the report's content later throws.
    std::string bytes = readInputFile(file, kReportLimit);
    if (!request.workFolder.empty()) {
        const WorkFolder folder(request.workFolder);
        folder.write(folder.reportCopy(), bytes);
    }
    return splitLines(inputText(std::move(bytes)));
}

// The first lines of a file, enough to tell a report by its third line; none when it cannot be read.
std::vector<std::string> firstLines(const std::filesystem::path& file) {
    try {
        // Any Error while reading gives no lines, which reportKind treats as Neither, so an
        // unreadable file is claimed by neither report driver.
        return splitLines(inputText(inputHead(file, 4096)));
    } catch (const Error&) {
        return {};
    }
}

// A non-empty regular file whose name ends in `extension` (any letter case).
bool hasExtension(const std::filesystem::path& file, const char* extension) {
    // The extension must vanish entirely once every case-insensitive match of `extension` is
    // removed, so ".NCZ" matches ".ncz" while ".ncz2" does not. The error_code overloads make a
    // missing or unreadable file count as not matching instead of throwing.
    std::error_code error;
    return replaceAll(utf8Of(file.extension()), extension, "", true).empty() &&
           std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) > 0;
}

class HorizontalReportDriver : public InputDriver {
public:
    std::string_view id() const override { return "netcad-horizontal"; }
    std::string title() const override { return "Yatay CKS Dosyası (Eleman Tablosu)"; }
    std::vector<std::string> patterns() const override { return {"*.cks"}; }
    std::string secondFileMessage() const override { return "İki eleman tablosu verildi; biri yeter."; }
    // Only the first lines are read here, so identifying a large file costs one small read.
    bool identify(const std::filesystem::path& file) const override {
        return reportKind(firstLines(file)) == ReportKind::Horizontal;
    }
    // The road is marked as built from NetCAD reports, which the work-file output driver checks.
    // Its alignments are replaced by the single one the report holds.
    void read(const std::filesystem::path& file, const Request& request, Road& road, Feedback&) const override {
        inFile(file, [&] {
            road.source = RoadSource::NetcadReports;
            road.alignments = {readHorizontalReport(reportLines(file, request))};
            road.alignments.front().source = file;
        });
    }
};

class VerticalReportDriver : public InputDriver {
public:
    std::string_view id() const override { return "netcad-vertical"; }
    std::string title() const override { return "Düşey CKS Dosyası (Düşey Tanım)"; }
    std::vector<std::string> patterns() const override { return {"*.cks"}; }
    std::string secondFileMessage() const override { return "İki düşey tanım raporu verildi; biri yeter."; }
    bool identify(const std::filesystem::path& file) const override {
        return reportKind(firstLines(file)) == ReportKind::Vertical;
    }
    void read(const std::filesystem::path& file, const Request& request, Road& road, Feedback&) const override {
        inFile(file, [&] {
            // The report is read and parsed before the alignment check, so a malformed vertical
            // report is reported even when no horizontal report was given.
            Profile profile = readVerticalReport(reportLines(file, request));
            profile.source = file;
            // A profile belongs to the alignment of the horizontal report, read before it.
            if (road.alignments.empty())
                throw UsageError("Eleman tablosu (yatay güzergah raporu) verilmedi.");
            // Only the first alignment takes the profile; any profile it already had is replaced.
            road.alignments.front().profile = std::move(profile);
        });
    }
};

// The largest cross-section file read: sections every metre of a hundred kilometres, a hundred
// points each, hold some 400 MB.
constexpr std::uint64_t kCrossSectionLimit = 1ull << 30;

class CrossSectionsDriver : public InputDriver {
public:
    std::string_view id() const override { return "netcad-cross-sections"; }
    std::string title() const override { return "Enkesit dosyası"; }
    std::vector<std::string> patterns() const override { return {"*.kse", "*.ksp"}; }
    std::string_view option() const override { return "cross-sections"; }
    std::string optionHelp() const override { return "add the cross sections of a NetCAD .kse/.ksp file"; }
    bool identify(const std::filesystem::path& file) const override {
        // Recognised by extension only: .kse or .ksp in any letter case, on a non-empty regular
        // file.
        return hasExtension(file, ".kse") || hasExtension(file, ".ksp");
    }
    void read(const std::filesystem::path& file, const Request& request, Road& road, Feedback&) const override {
        inFile(file, [&] {
            // The text is decoded once. The work copy is the text transformed by
            // crossSectionWorkText, written before parsing, so it is present even when parsing
            // throws.
            const std::string text = inputText(readInputFile(file, kCrossSectionLimit));
            if (!request.workFolder.empty()) {
                const WorkFolder folder(request.workFolder);
                folder.write(folder.crossSectionCopy(), crossSectionWorkText(text));
            }
            // road.crossSections is replaced first, then its source is set to this file.
            road.crossSections = readCrossSectionText(text);
            road.crossSections->source = file;
        });
    }
};

// A drawing whose layer table has a layer beginning with "K_EKS" holds a slope plan's axis.
bool hasAxisLayer(const std::filesystem::path& file) {
    // Any Error from opening the file or reading its header, including bytes that are not a NetCAD
    // drawing, makes the answer false, so such a .ncz is identified as terrain rather than slope
    // plan.
    try {
        NczStream stream(file);
        NczHeader header;
        readHeader(stream, header);
        // All 256 layer slots are checked, and the prefix test is case-sensitive.
        for (int layer = 0; layer < 256; ++layer)
            if (layerName(header, static_cast<std::uint8_t>(layer)).starts_with("K_EKS"))
                return true;
    } catch (const Error&) {
    }
    return false;
}

void warnOfEarlyEnd(Feedback& feedback, const std::filesystem::path& drawing, const WalkEnd& end,
                    const std::string& read) {
    // earlyEndWarning gives an empty string for a whole walk, so only an early end produces a
    // warning.
    if (const std::string warning = earlyEndWarning(drawing, end, read); !warning.empty())
        feedback.warning(warning);
}

class TerrainDriver : public InputDriver {
public:
    std::string_view id() const override { return "netcad-terrain"; }
    std::string title() const override { return "Arazi modeli çizimi (.ncz)"; }
    std::vector<std::string> patterns() const override { return {"*.ncz"}; }
    std::string_view option() const override { return "terrain"; }
    std::string optionHelp() const override { return "add the terrain model of a NetCAD .ncz drawing as a TIN surface"; }
    bool identify(const std::filesystem::path& file) const override {
        // The terrain driver takes every non-empty .ncz without an axis layer; the slope-plan
        // driver takes those with one.
        return hasExtension(file, ".ncz") && !hasAxisLayer(file);
    }
    void read(const std::filesystem::path& file, const Request&, Road& road, Feedback& feedback) const override {
        TerrainProgress progress;
        progress.reading = [&](std::uint64_t done, std::uint64_t total) {
            // A total of 0 reports 100 so nothing is divided by zero; otherwise 50 done of a total
            // of 200 gives 25.
            feedback.progress(RunStep::ReadingTerrain, total == 0 ? 100 : static_cast<int>(done * 100 / total));
        };
        progress.matching = [&](int percent) { feedback.progress(RunStep::MatchingTerrain, percent); };
        road.terrain = inFile(file, [&] {
            NczStream stream(file);
            TerrainDrawing drawing = readTerrainDrawing(stream, progress);
            TerrainModel& model = drawing.model;
            // The early-end warning is given before the checks below, so it is shown even when the
            // drawing then turns out to hold no model.
            warnOfEarlyEnd(feedback, file, drawing.end,
                           std::to_string(model.points.size()) + " nokta, " + std::to_string(model.faces.size()) + " üçgen");
            // leftOut counts faces with a corner that matches no point; those faces are not taken
            // into the surface.
            const std::size_t leftOut = facesWithoutPoints(model);
            // A drawing with no points, or whose every face was left out, is an error. For
            // example, 10 points and 4 faces, all 4 left out, reports 0 triangles.
            if (model.points.empty() || model.faces.size() == leftOut)
                throw Error("Çizimde arazi modeli yok (" + std::to_string(model.points.size()) + " nokta, " +
                            std::to_string(model.faces.size() - leftOut) +
                            " üçgen); arazi modeli noktalar ve üçgenlerden oluşur.");
            if (leftOut > 0)
                feedback.warning(std::to_string(leftOut) +
                                 " üçgenin bir köşesi hiçbir noktaya denk gelmediği için yüzeye alınmadı (" +
                                 utf8Of(file.filename()) + ").");
            // The model is moved out of the drawing, which is discarded when the lambda returns.
            return std::move(model);
        });
    }
};

class SlopePlanDriver : public InputDriver {
public:
    std::string_view id() const override { return "netcad-slope-plan"; }
    std::string title() const override { return "Şevli plan çizimi (.ncz)"; }
    std::vector<std::string> patterns() const override { return {"*.ncz"}; }
    std::string_view option() const override { return "slope-plan"; }
    std::string optionHelp() const override { return "add the slope-plan alignments of a NetCAD .ncz drawing"; }
    bool identify(const std::filesystem::path& file) const override {
        return hasExtension(file, ".ncz") && hasAxisLayer(file);
    }
    void read(const std::filesystem::path& file, const Request&, Road& road, Feedback& feedback) const override {
        road.slopePlan = inFile(file, [&] {
            NczStream stream(file);
            // readSlopePlan reads the header and walks the entities itself, starting from the
            // stream just opened.
            const SlopePlan plan = readSlopePlan(stream);
            warnOfEarlyEnd(feedback, file, plan.end,
                           std::to_string(plan.axis.size()) + " eksen noktası, " + std::to_string(plan.lines.size()) +
                               " şev çizgisi");
            // Slope lines without an axis are not enough: an empty axis is an error even when
            // lines were found, and it is raised after any early-end warning.
            if (plan.axis.empty())
                throw Error("Çizimde şevli plan ekseni yok: adı K_EKS ile başlayan bir katmanda nokta bulunamadı.");
            return slopePlanAlignments(plan);
        });
    }
};

class WorkFileCopyDriver : public OutputDriver {
public:
    std::string_view id() const override { return "netcad-work-file"; }
    std::vector<std::filesystem::path> files(const Road& road, const OutputOptions& options) const override {
        // Only a road built from NetCAD reports with at least one alignment has a work-file copy.
        // Other roads get no files, and write then does nothing.
        if (road.source != RoadSource::NetcadReports || road.alignments.empty())
            return {};
        return {workFileCopyName(options.document)};
    }
    void write(const Road& road, const OutputOptions& options, OutputFiles& out, Feedback&) const override {
        // write goes through files(), so both agree on whether and where the copy is written. The
        // copy is built from the first alignment only.
        for (const auto& file : files(road, options))
            out.write(file, joinLines(cleanedWorkFile(workFileLines(road.alignments.front()))));
    }
};

} // namespace

const InputDriver& horizontalReportDriver() {
    // Each driver is a function-local static, built on the first call and shared by every caller
    // after that.
    static const HorizontalReportDriver driver;
    return driver;
}

const InputDriver& verticalReportDriver() {
    static const VerticalReportDriver driver;
    return driver;
}

const InputDriver& crossSectionsDriver() {
    static const CrossSectionsDriver driver;
    return driver;
}

const InputDriver& terrainDriver() {
    static const TerrainDriver driver;
    return driver;
}

const InputDriver& slopePlanDriver() {
    static const SlopePlanDriver driver;
    return driver;
}

const OutputDriver& workFileCopyDriver() {
    static const WorkFileCopyDriver driver;
    return driver;
}

std::filesystem::path workFileCopyName(const std::filesystem::path& document) {
    // For example, "Yol.XML" becomes "Yol.gec". "Yol" has no ".xml", so renamed equals name and
    // the result is "Yol.gec" in the same folder.
    const std::string name = utf8Of(document.filename());
    const std::string renamed = replaceAll(name, ".xml", ".gec", true);
    return document.parent_path() / pathFromUtf8(renamed == name ? name + ".gec" : renamed);
}

} // namespace velkor
