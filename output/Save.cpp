#include "output/Save.h"

#include "common/Encoding.h"
#include "common/TextFields.h"
#include "common/TextFile.h"

namespace velkor {
namespace {

// Work-file markers (Windows-1254): spiral lines carry "ORTA", curve entry and exit lines "GİRİ" and
// "ÇIKI", profile point lines "MENE".
const char* const kSpiralMarker = "ORTA";
const char* const kEntryMarker = "G\xDDR\xDD";
const char* const kExitMarker = "\xC7IKI";
const char* const kProfilePointMarker = "MENE";

// A saved GSI part holds the header record and at most 91 data records.
constexpr int kRecordsPerPart = 90;

bool contains(const std::string& line, const char* marker) { return line.find(marker) != std::string::npos; }

// Name of the work-file copy: the chosen file name with ".xml" (any case) replaced by ".gec"; a name
// without ".xml" gets ".gec" appended so that the copy never replaces the document.
std::filesystem::path workFileCopyName(const std::filesystem::path& chosen) {
    const std::string name = chosen.filename().string();
    const std::string renamed = replaceAll(name, ".xml", ".gec", true);
    return chosen.parent_path() / (renamed == name ? name + ".gec" : renamed);
}

// Spiral lines lose their clothoid field and marker, profile point lines are shortened, and the
// curve entry and exit lines of the profile are dropped; a later test decides over an earlier one.
std::vector<std::string> cleanedWorkFile(std::vector<std::string> lines) {
    std::size_t i = 0;
    while (i < lines.size()) {
        std::string& line = lines[i];
        enum { Keep, Cut64, Remove, Cut40 } treatment = Keep;
        if (contains(line, kSpiralMarker))
            treatment = Cut64;
        if (contains(line, kEntryMarker))
            treatment = Remove;
        if (contains(line, kExitMarker))
            treatment = Remove;
        if (contains(line, kProfilePointMarker))
            treatment = Cut40;
        if (treatment == Remove) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (treatment == Cut64)
            line = line.substr(0, 64);
        if (treatment == Cut40)
            line = line.substr(0, 40);
        ++i;
    }
    return lines;
}

// A transition record directly before or after a counter-clockwise curve record takes the curve's
// minus sign in its word 72.
void transferCurveSigns(std::vector<std::string>& records) {
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        if (!contains(records[i], "CURVE 72....-0"))
            continue;
        if (i > 0)
            records[i - 1] = replaceAll(records[i - 1], "SPIRIN 72....+0", "SPIRIN 72....-0", true);
        records[i + 1] = replaceAll(records[i + 1], "SPIROUT 72....+0", "SPIROUT 72....-0", true);
    }
}

// Splits a GSI file into numbered parts beside the chosen file, each headed by the header record.
void saveGsiParts(const std::vector<std::string>& records, const std::filesystem::path& chosen,
                  const std::string& prefix, std::vector<std::filesystem::path>& written) {
    const std::vector<std::string> header(records.begin(), records.begin() + (records.empty() ? 0 : 1));
    std::vector<std::string> part = header;
    int number = 1;
    int count = 0;
    for (std::size_t i = header.size(); i < records.size(); ++i) {
        part.push_back(records[i]);
        if (++count > kRecordsPerPart) {
            written.push_back(gsiFileName(chosen, prefix, number));
            saveLines(written.back(), part);
            part = header;
            ++number;
            count = 0;
        }
    }
    written.push_back(gsiFileName(chosen, prefix, number));
    saveLines(written.back(), part);
}

} // namespace

std::vector<std::filesystem::path> saveResults(const std::string& document, const std::filesystem::path& chosen,
                                               const std::filesystem::path& tempPath, bool keepGsiFiles) {
    const auto removeUnlessKept = [keepGsiFiles](const std::filesystem::path& gsiFile) {
        if (!keepGsiFiles)
            removeQuietly(gsiFile);
    };
    std::vector<std::filesystem::path> written;
    // The document's lines, each ended by CR LF, in UTF-8 as its declaration says.
    writeFile(chosen, cp1254ToUtf8(joinLines(splitLines(document))));
    written.push_back(chosen);

    const std::filesystem::path workFile = tempPath / "tmp.gec";
    if (std::filesystem::exists(workFile)) {
        written.push_back(workFileCopyName(chosen));
        saveLines(written.back(), cleanedWorkFile(loadLines(workFile)));
    }

    const std::filesystem::path alignment = tempPath / "aln.gsi";
    if (std::filesystem::exists(alignment)) {
        std::vector<std::string> records = loadLines(alignment);
        transferCurveSigns(records);
        saveGsiParts(records, chosen, "aln_", written);
        removeUnlessKept(alignment);
    }

    removeUnlessKept(tempPath / "crs.gsi");

    const std::filesystem::path profile = tempPath / "prf.gsi";
    if (std::filesystem::exists(profile)) {
        saveGsiParts(loadLines(profile), chosen, "prf_", written);
        removeUnlessKept(profile);
    }
    return written;
}

} // namespace velkor
