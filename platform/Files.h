#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velkor {

// Writes bytes to a new file: an existing name is removed first and creation does not follow a
// symbolic link; owner-only permissions. Throws Error("Cannot create file \"PATH\". REASON").
void writeFreshFile(const std::filesystem::path& path, std::string_view bytes);

// The bytes of an input file. Throws Error, with the file, for a missing file, a folder, a file that
// cannot be read, and an empty file ("Dosya boş.").
std::string readInputFile(const std::filesystem::path& path);

// A path from UTF-8 text and back, the same on every system (Windows paths are UTF-16 underneath).
std::filesystem::path pathFromUtf8(const std::string& text);
std::string utf8Of(const std::filesystem::path& path);

// Removes a file if it exists; never throws.
void removeQuietly(const std::filesystem::path& path);

} // namespace velkor
