#pragma once

#include "TestFiles.h"
#include "pipeline/Pipeline.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velkor::test {

inline const std::filesystem::path kExamples = VELKOR_EXAMPLES;

// The example road's reports.
inline std::vector<std::filesystem::path> exampleReports() {
    return {kExamples / "road-horizontal.cks", kExamples / "road-vertical.cks"};
}

// The optional parts of a conversion: a file for each one asked for.
struct Parts {
    std::optional<std::filesystem::path> crossSections;
    std::optional<std::filesystem::path> terrain;
    std::optional<std::filesystem::path> slopePlan;
};

// A whole conversion: the road read from the reports (placed by their content) and the parts, its
// work files in `folder`, and its document in memory in the layout given.
struct Converted {
    Road road;
    std::string document;
};

inline Converted convertReports(const std::vector<std::filesystem::path>& reports, const std::filesystem::path& folder,
                                const Parts& parts = {}, const std::string& layout = "exact") {
    const Registry& registry = coreRegistry();
    Request request = placeFiles(registry, reports);
    const std::pair<const std::optional<std::filesystem::path>*, const char*> given[] = {
        {&parts.crossSections, "netcad-cross-sections"},
        {&parts.terrain, "netcad-terrain"},
        {&parts.slopePlan, "netcad-slope-plan"}};
    for (const auto& [file, driver] : given)
        if (*file)
            request.inputs.push_back({registry.input(driver), **file});
    request.workFolder = folder;
    Feedback feedback;
    Converted converted;
    converted.road = read(registry, request, feedback);
    OutputOptions options;
    options.settings["layout"] = layout;
    options.stamp = runStamp();
    converted.document = documentText(converted.road, options, feedback);
    return converted;
}

} // namespace velkor::test
