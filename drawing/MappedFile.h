#pragma once

#include <cstddef>
#include <filesystem>
#include <span>

namespace velkor {

// A file mapped read-only into memory. An empty file maps to no bytes.
class MappedFile {
public:
    // Throws Error("Cannot open file \"PATH\". REASON") when the file cannot be opened or mapped.
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const unsigned char> bytes() const { return {m_data, m_size}; }

private:
    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace velkor
