#pragma once

#include "formats/driver/InputDriver.h"
#include "formats/driver/OutputDriver.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace velkor {

// The formats a program reads and writes, in the order a run reads and writes them. A new format is
// a driver of its own and one line in coreRegistry() (or, for one that draws with Qt, in the views').
class Registry {
public:
    Registry(std::vector<const InputDriver*> inputs, std::vector<const OutputDriver*> outputs)
        : m_inputs(std::move(inputs)), m_outputs(std::move(outputs)) {}

    const std::vector<const InputDriver*>& inputs() const { return m_inputs; }
    const std::vector<const OutputDriver*>& outputs() const { return m_outputs; }

    // The registry with `more` outputs after these.
    Registry with(std::vector<const OutputDriver*> more) const;

    // The input driver of that id; none.
    const InputDriver* input(std::string_view id) const;
    // The first input driver that recognises the file by its content; none.
    const InputDriver* identify(const std::filesystem::path& file) const;

private:
    std::vector<const InputDriver*> m_inputs;
    std::vector<const OutputDriver*> m_outputs;
};

// Every format of the core: NetCAD reports, cross sections and drawings, LandXML designs in; the
// LandXML document, the work-file copy, the GSI files and the stakeout list out.
const Registry& coreRegistry();

} // namespace velkor
