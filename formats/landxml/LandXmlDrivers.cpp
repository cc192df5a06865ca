/*
 * Provides the LandXML input driver and the document output driver, along with the shared entry
 * point that writes the document. The input driver reads a design file, keeps only the alignments
 * that were asked for, stamps each one with its source file and passes the reader's warnings on.
 * The output driver opens each file it lists, wraps it in a saved-document sink and calls
 * writeDocument. That function routes every write through a cancellation check and picks the
 * standard or the exact layout. A LandXML design read as input is always written in the standard
 * layout, and in the exact layout it produces no file.
 */
#include "formats/landxml/LandXmlDrivers.h"

#include "formats/landxml/ExactDocument.h"
#include "formats/landxml/LandXmlReader.h"
#include "formats/landxml/SavedDocument.h"
#include "formats/landxml/StandardDocument.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <algorithm>

namespace velkor {

namespace {

// The Error for a name that no alignment of the file has, naming those it has.
Error noSuchAlignment(const LandXmlDesign& design, const std::string& name, const std::filesystem::path& file) {
    // The names are joined with ", ", so a file without names gives an empty list after the colon.
    std::string present;
    for (const std::string& there : design.names)
        present += (present.empty() ? "" : ", ") + there;
    Error error("Dosyada '" + name + "' adlı eksen yok; olanlar: " + present);
    error.setFile(file);
    return error;
}

class LandXmlDesignDriver : public InputDriver {
public:
    std::string_view id() const override { return "landxml"; }
    std::string title() const override { return "LandXML tasarımı"; }
    std::vector<std::string> patterns() const override { return {"*.xml"}; }
    bool identify(const std::filesystem::path& file) const override { return isLandXmlFile(file); }

    // Only the alignments named are read, in the order named; all when none is.
    void read(const std::filesystem::path& file, const Request& request, Road& road,
              Feedback& feedback) const override {
        const std::vector<std::string>& names = request.alignmentNames;
        // With no names asked for every alignment passes; otherwise a name passes if any requested
        // name matches it through namesAlignment.
        const auto named = [&](const std::string& name) {
            return names.empty() || std::any_of(names.begin(), names.end(),
                                                [&](const std::string& given) { return namesAlignment(given, name); });
        };
        LandXmlDesign design = readLandXmlFile(file, named, request.designProfiles);
        for (Alignment& alignment : design.alignments) {
            alignment.source = file;
            if (alignment.profile)
                alignment.profile->source = file;
        }
        road.source = RoadSource::LandXmlDesign;
        // Every alignment named for a design profile must be in the file; the check is made
        // against design.names before any alignment is added to the road.
        for (const auto& choice : request.designProfiles)
            if (std::none_of(design.names.begin(), design.names.end(),
                             [&](const std::string& there) { return namesAlignment(choice.first, there); }))
                throw noSuchAlignment(design, choice.first, file);
        // Moved only when no names were asked for, in which case the loop below does nothing.
        if (names.empty())
            road.alignments = std::move(design.alignments);
        // Each requested name is looked up in alignmentNames and the alignment at the same index
        // is copied, so the road follows the requested order and a name given twice adds its
        // alignment twice.
        for (const std::string& name : names) {
            const auto found = std::find_if(design.alignmentNames.begin(), design.alignmentNames.end(),
                                            [&](const std::string& there) { return namesAlignment(name, there); });
            if (found == design.alignmentNames.end())
                throw noSuchAlignment(design, name, file);
            road.alignments.push_back(design.alignments[static_cast<std::size_t>(found - design.alignmentNames.begin())]);
        }
        for (const std::string& warning : design.warnings)
            feedback.warning(warning);
    }
};

// Stops the writing once the run was cancelled.
class CancellableSink : public TextSink {
public:
    CancellableSink(TextSink& out, const Feedback& feedback) : m_out(out), m_feedback(feedback) {}
    void write(std::string_view text) override {
        // The check runs before every write, so a cancellation is seen between pieces of text,
        // never within one.
        m_feedback.checkCancelled();
        m_out.write(text);
    }

private:
    TextSink& m_out;
    const Feedback& m_feedback;
};

// Any other value, including one that was never set, counts as the exact layout.
bool standardLayout(const OutputOptions& options) { return options.setting("layout") == "standard"; }

class DocumentDriver : public OutputDriver {
public:
    std::string_view id() const override { return "landxml-document"; }
    std::vector<OutputSetting> settings() const override {
        OutputSetting layout;
        layout.name = "layout";
        layout.valueName = "FORM";
        layout.help = "the document's form";
        layout.caption = "Belge";
        layout.choices = {{"exact", "LandXML 1.0, NetCAD düzeni", "the LandXML 1.0 layout NetCAD users' tools read (default)"},
                          {"standard", "LandXML 1.2, standart (başka programlar için)",
                           "LandXML 1.2 as its schema has it, for other programs"}};
        return {layout};
    }
    std::vector<std::filesystem::path> files(const Road& road, const OutputOptions& options) const override {
        // A LandXML design is rewritten only in the standard layout; in the exact layout no file
        // is listed, so write does nothing.
        if (road.source == RoadSource::LandXmlDesign && !standardLayout(options))
            return {};
        return {options.document};
    }
    void write(const Road& road, const OutputOptions& options, OutputFiles& out, Feedback& feedback) const override {
        for (const auto& file : files(road, options)) {
            SavedDocumentSink saved(out.open(file));
            writeDocument(road, options, saved, feedback);
            saved.finish();
        }
    }
};

} // namespace

const InputDriver& landXmlDesignDriver() {
    // A function-local static: one driver is built on the first call and shared afterwards.
    static const LandXmlDesignDriver driver;
    return driver;
}

const OutputDriver& documentDriver() {
    static const DocumentDriver driver;
    return driver;
}

void writeDocument(const Road& road, const OutputOptions& options, TextSink& sink, Feedback& feedback) {
    feedback.progress(RunStep::WritingDocument, -1);
    CancellableSink cancellable(sink, feedback);
    DocumentContent content;
    if (!road.alignments.empty())
        content.alignment = &road.alignments.front();
    // Alignments from index 1 onward; the first one is handled separately above.
    for (std::size_t i = 1; i < road.alignments.size(); ++i)
        content.furtherAlignments.push_back(&road.alignments[i]);
    content.crossSections = road.crossSections ? &*road.crossSections : nullptr;
    content.terrain = road.terrain ? &*road.terrain : nullptr;
    content.slopePlan = road.slopePlan ? &*road.slopePlan : nullptr;
    // A design read from LandXML always gets the standard layout, whatever the option says.
    if (standardLayout(options) || road.source == RoadSource::LandXmlDesign)
        writeStandardDocument(content, options.stamp, cancellable);
    else
        writeExactDocument(content, cancellable);
}

std::filesystem::path landXmlDocumentPath(const std::filesystem::path& design) {
    // For example, roads/A1.xml gives roads/A1.velkor.xml, since the stem drops only the last
    // extension.
    return design.parent_path() / pathFromUtf8(utf8Of(design.stem()) + ".velkor.xml");
}

} // namespace velkor
