#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velkor {

// The files a saved document owns beside it (its work-file copy, its GSI files), listed in a small
// hidden file in its folder, ".NAME.parts" for the document NAME, one file name a line. GSI names
// are fixed by their formats and may be shared: documents whose names begin with a digit share the
// NetCAD part names (aln_1 + "11" is aln_11 + "1"), and every document of a folder the instrument
// names (ALN00001.GSI). The lists tell which file is whose.

// The list of the document's files.
std::filesystem::path partsListOf(const std::filesystem::path& document);

// The text of a list naming `files` (each in the document's folder).
std::string partsListText(const std::vector<std::filesystem::path>& files);

// The files an earlier save of the document listed; nothing when it left no list (a save of an
// earlier version, or none).
std::optional<std::vector<std::filesystem::path>> listedParts(const std::filesystem::path& document);

// The documents that list each file name of the document's folder, other than the document itself:
// file name to the owner's document name.
std::map<std::string, std::string> otherDocumentsParts(const std::filesystem::path& document);

} // namespace velkor
