/*
 * Holds the core formats in one registry built on first use and finds input drivers in it by id or
 * by content. Each lookup walks the input list in registry order and returns the first match, or
 * null.
 */
#include "pipeline/Registry.h"

#include "formats/gsi/GsiDrivers.h"
#include "formats/landxml/LandXmlDrivers.h"
#include "formats/netcad/NetcadDrivers.h"
#include "formats/stakeout/StakeoutDriver.h"

namespace velkor {

// The inputs are kept as they are; the added outputs go after the existing ones, so a run writes
// them last.
Registry Registry::with(std::vector<const OutputDriver*> more) const {
    std::vector<const OutputDriver*> outputs = m_outputs;
    outputs.insert(outputs.end(), more.begin(), more.end());
    return Registry(m_inputs, std::move(outputs));
}

const InputDriver* Registry::input(std::string_view id) const {
    for (const InputDriver* driver : m_inputs)
        if (driver->id() == id)
            return driver;
    return nullptr;
}

// When two drivers both accept a file, the one listed earlier wins, so moving a line changes which
// driver reads it.
const InputDriver* Registry::identify(const std::filesystem::path& file) const {
    for (const InputDriver* driver : m_inputs)
        if (driver->identify(file))
            return driver;
    return nullptr;
}

const Registry& coreRegistry() {
    // A function-local static, built once on the first call; its list order is the order a run
    // reads and writes.
    static const Registry registry(
        {
            &horizontalReportDriver(),
            &verticalReportDriver(),
            &crossSectionsDriver(),
            &terrainDriver(),
            &slopePlanDriver(),
            &landXmlDesignDriver(),
        },
        {
            &documentDriver(),
            &workFileCopyDriver(),
            &gsiDriver(),
            &stakeoutDriver(),
        });
    return registry;
}

} // namespace velkor
