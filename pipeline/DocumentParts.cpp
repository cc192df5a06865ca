/*
 * Keeps, for each saved document, a hidden list of the file names it owns, and reads the lists of
 * other documents in the same folder. partsListOf names a document's list and partsListText builds
 * its text, one name a line. listedParts reads the list back and resolves each name against the
 * document's folder. otherDocumentsParts scans the folder for other lists and maps each listed
 * name to its owner. Both readers go through listedNames, which drops lines that are not plain
 * file names.
 */
#include "pipeline/DocumentParts.h"

#include "platform/Files.h"
#include "text/Lines.h"

#include <fstream>
#include <iterator>

namespace velkor {

namespace {

// The suffix is used both to build a document's list name and to recognise other documents' lists
// while scanning the folder.
constexpr const char* kListEnd = ".parts";

// A list holds a few hundred names at most; anything longer is not one.
constexpr std::uintmax_t kLongestList = 1u << 20;

// Returns nothing for a missing or non-regular path. It also returns nothing when the size cannot
// be read, because file_size then reports the largest uintmax_t, which exceeds the limit. Empty
// lines and names holding either slash are dropped, so each name stays inside the document's
// folder.
std::optional<std::vector<std::string>> listedNames(const std::filesystem::path& list) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(list, error) || std::filesystem::file_size(list, error) > kLongestList)
        return std::nullopt;
    std::ifstream in(list, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> names;
    for (std::string& name : splitLines(text))
        if (!name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos)
            names.push_back(std::move(name));
    return names;
}

} // namespace

std::filesystem::path partsListOf(const std::filesystem::path& document) {
    // For a document road.xml, the list is .road.xml.parts in the same folder.
    return folderOf(document) / pathFromUtf8("." + utf8Of(document.filename()) + kListEnd);
}

std::string partsListText(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> names;
    for (const auto& file : files)
        names.push_back(utf8Of(file.filename()));
    return joinLines(names);
}

std::optional<std::vector<std::filesystem::path>> listedParts(const std::filesystem::path& document) {
    const auto names = listedNames(partsListOf(document));
    if (!names)
        return std::nullopt;
    std::vector<std::filesystem::path> files;
    for (const std::string& name : *names)
        files.push_back(folderOf(document) / pathFromUtf8(name));
    return files;
}

std::map<std::string, std::string> otherDocumentsParts(const std::filesystem::path& document) {
    std::map<std::string, std::string> owners;
    const std::string own = utf8Of(partsListOf(document).filename());
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folderOf(document), error)) {
        const std::string name = utf8Of(entry.path().filename());
        // This is where the suffix would begin. The min keeps the subtraction from wrapping on
        // names shorter than the suffix.
        const std::size_t end = name.size() - std::min(name.size(), std::string(kListEnd).size());
        // A list name needs the leading dot, at least one character and the six-character suffix,
        // so it must be longer than seven characters. The document's own list is skipped.
        if (name == own || name.size() <= 1 + std::string(kListEnd).size() || name[0] != '.' ||
            name.compare(end, std::string::npos, kListEnd) != 0)
            continue;
        // For example, .a.xml.parts gives the owner a.xml.
        const std::string owner = name.substr(1, end - 1);
        if (const auto names = listedNames(entry.path()))
            for (const std::string& file : *names)
                owners.emplace(file, owner);
    }
    return owners;
}

} // namespace velkor
