// The whole conversion of two reports through the pipeline, in a private temporary folder: the bytes
// before the first NUL are the horizontal report, those after it the vertical report. Every output
// is written, the work files included.

#include "pipeline/Pipeline.h"
#include "platform/Error.h"
#include "platform/WorkFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// One folder for the whole run, made on first use and removed at exit.
class RunFolder {
public:
    RunFolder() {
        std::string pattern = (fs::temp_directory_path() / "velkor-fuzz-XXXXXX").string();
        if (!velkor::createUniqueFolder(pattern))
            throw std::runtime_error("cannot create " + pattern);
        m_path = pattern;
    }
    ~RunFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

const fs::path& runFolder() {
    static const RunFolder folder;
    return folder.path();
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    const fs::path horizontal = runFolder() / "horizontal.cks";
    const fs::path vertical = runFolder() / "vertical.cks";
    writeFile(horizontal, bytes.substr(0, split));
    const velkor::Registry& registry = velkor::coreRegistry();
    velkor::Request request;
    request.inputs.push_back({registry.input("netcad-horizontal"), horizontal});
    if (split != std::string_view::npos) {
        writeFile(vertical, bytes.substr(split + 1));
        request.inputs.push_back({registry.input("netcad-vertical"), vertical});
    }
    fs::create_directories(runFolder() / "work");
    fs::create_directories(runFolder() / "out");
    request.workFolder = runFolder() / "work";
    velkor::Feedback feedback;
    try {
        const velkor::Road road = velkor::read(registry, request, feedback);
        velkor::OutputOptions options;
        options.document = runFolder() / "out" / "road.xml";
        velkor::write(registry, road, options, feedback);
    } catch (const velkor::Error&) {
        // A report that does not read, a number that is not one, geometry that cannot be built.
    }
    return 0;
}
