#pragma once

#include "platform/WorkFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace velkor::test {

// A fresh folder below the system temporary folder, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkor-test-XXXXXX").string();
        if (!createUniqueFolder(pattern))
            throw std::runtime_error("cannot create " + pattern);
        m_path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    operator const std::filesystem::path&() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Data a test needs from outside the test itself: shared data beside the repository (schemas, real files
// of other systems), the example road, a locale. Without it a test is skipped, saying why; in CI (CI set)
// it fails instead.
#define VELKOR_SKIP_WITHOUT_DATA(reason)                                                              \
    do {                                                                                                    \
        if (std::getenv("CI"))                                                                              \
            FAIL() << (reason) << " (CI is set: it must be there)";                                 \
        GTEST_SKIP() << (reason);                                                                           \
    } while (false)

// A fixture file of the output tests.
inline std::filesystem::path outputFixture(const std::string& name) {
    return std::filesystem::path(VELKOR_FIXTURES) / "roads" / name;
}

// Writes bytes to a file, replacing it.
inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// The file's bytes, unchanged; "" when it cannot be read.
inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace velkor::test
