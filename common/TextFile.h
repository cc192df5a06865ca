#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

// Joins lines, each followed by CR LF.
std::string joinLines(const std::vector<std::string>& lines);

// Splits text into lines; CR LF, LF or a lone CR ends a line.
std::vector<std::string> splitLines(const std::string& text);

// Writes bytes to a new file: an existing name is removed first and creation does not follow a
// symbolic link; owner-only permissions. Throws Error("Cannot create file \"PATH\". REASON").
void writeFreshFile(const std::filesystem::path& path, std::string_view bytes);

// The bytes of an input file. Throws Error, with the file, for a missing file, a folder, a file that
// cannot be read, and an empty file ("Dosya boş.").
std::string readInputFile(const std::filesystem::path& path);

// The Windows-1254 text of an input file's bytes. A file that is valid UTF-8 and holds letters beyond
// ASCII was saved as UTF-8: it is read as such; where a character has no Windows-1254 byte the file is
// refused (Error) rather than read wrongly. A UTF-8 byte-order mark is dropped.
std::string inputText(std::string bytes);

// Removes a file if it exists; never throws.
void removeQuietly(const std::filesystem::path& path);

// The text with every occurrence of `from` replaced by `to`; `ignoreCase` folds ASCII letters only.
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to,
                       bool ignoreCase = false);

} // namespace velkor
