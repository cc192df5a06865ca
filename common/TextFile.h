#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velkor {

// Lines of a text file; CR LF, LF or a lone CR ends a line. A file that cannot be opened reads as a
// file without lines (the quiet line-by-line access of the work files).
std::vector<std::string> readTextLines(const std::filesystem::path& path);

// Whole-file load: like ReadTextLines, but throws Error("Cannot open file \"PATH\". REASON") when
// the file cannot be opened.
std::vector<std::string> loadLines(const std::filesystem::path& path);

// Joins lines, each followed by CR LF.
std::string joinLines(const std::vector<std::string>& lines);

// Splits text into lines as ReadTextLines does.
std::vector<std::string> splitLines(const std::string& text);

// Writes bytes to a file, replacing it. Throws Error("Cannot create file \"PATH\". REASON").
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// Whole-file save of lines, each followed by CR LF. Throws as WriteFile.
void saveLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Copies a file, replacing the target; returns false (and leaves no error) when it fails.
bool copyFileQuietly(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a file if it exists; never throws.
void removeQuietly(const std::filesystem::path& path);

// The text with every occurrence of `from` replaced by `to`; `ignoreCase` folds ASCII letters only.
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to,
                       bool ignoreCase = false);

} // namespace velkor
