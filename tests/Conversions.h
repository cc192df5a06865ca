#pragma once

#include "TestFiles.h"
#include "pipeline/Conversion.h"

#include <filesystem>
#include <optional>
#include <string>

namespace velkor::test {

// Answers a conversion's questions with the files given; a file not given is a cancelled choice.
class FixedAnswers : public ConversionHost {
public:
    std::optional<std::filesystem::path> crossSections;
    std::optional<std::filesystem::path> terrain;
    std::optional<std::filesystem::path> slopePlan;

    std::optional<std::filesystem::path> crossSectionFile() override { return crossSections; }
    std::optional<std::filesystem::path> terrainDrawing() override { return terrain; }
    std::optional<std::filesystem::path> slopePlanDrawing() override { return slopePlan; }
};

// A whole conversion in `folder`, the document kept in memory; every optional part answered is asked.
struct Converted {
    ConversionResult result;
    std::string document;
};

inline Converted convertReports(const ReportPaths& reports, const std::filesystem::path& folder,
                                FixedAnswers answers = {}, DocumentLayout layout = DocumentLayout::Exact) {
    Conversion conversion(WorkFolder(folder), answers);
    ConversionOptions options;
    options.crossSections = answers.crossSections.has_value();
    options.terrain = answers.terrain.has_value();
    options.slopePlan = answers.slopePlan.has_value();
    options.layout = layout;
    StringSink sink;
    Converted converted;
    converted.result = conversion.convert(conversion.importReports(reports), options, sink);
    converted.document = std::move(sink.text());
    return converted;
}

inline const std::filesystem::path kExamples = VELKOR_EXAMPLES;

// The example road's reports.
inline ReportPaths exampleReports() {
    return {kExamples / "road-horizontal.cks", kExamples / "road-vertical.cks"};
}

} // namespace velkor::test
