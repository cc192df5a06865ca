/*
 * Provides the GSI output driver, which writes either numbered NetCAD parts named after the
 * document or instrument files. The road's source and the gsi setting choose the form. plan works
 * out every file and its records: files() keeps only the paths and write() hands each record list
 * to OutputFiles, so both raise the same UsageErrors. staleFiles lists exact parts of an earlier
 * save beyond the new count, and seriesFiles lists instrument-named files in the folder.
 */
#include "formats/gsi/GsiDrivers.h"

#include "formats/gsi/Gsi.h"
#include "formats/gsi/InstrumentGsi.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "text/Lines.h"
#include "text/Numbers.h"

#include <charconv>

namespace velkor {

namespace {

// The form the road's GSI files take; a design from another system has no NetCAD parts.
bool instrumentForm(const Road& road, const OutputOptions& options) {
    // A LandXML design is always written in instrument form, and any other form asked for throws.
    // For other roads only "instrument" selects it, so no setting, "exact" or any other value
    // gives the NetCAD parts.
    const std::string form = options.setting("gsi");
    if (road.source == RoadSource::LandXmlDesign) {
        if (!form.empty() && form != "instrument")
            throw UsageError("--gsi " + form + " bir LandXML tasarımına uygulanmaz: tasarımdan yalnız cihaz GSI "
                             "dosyaları yazılır (--gsi instrument).");
        return true;
    }
    return form == "instrument";
}

// Records per instrument file: 0 for no limit.
std::size_t maxRecords(const Road& road, const OutputOptions& options) {
    const std::string text = options.setting("gsi-max-records");
    if (text.empty())
        return 0;
    // This check comes before the number is parsed, so a limit given with the exact form throws
    // even when it is in range.
    if (!instrumentForm(road, options))
        throw UsageError("--gsi-max-records yalnız cihaz GSI dosyalarına uygulanır (--gsi instrument ile).");
    const std::optional<long long> value = tryParseInteger(text);
    if (!value || *value < 3 || *value > 1000000)
        throw UsageError("--gsi-max-records için geçersiz değer: " + text + " (3 ile 1000000 arasında bir tam sayı "
                         "olmalı).");
    return static_cast<std::size_t>(*value);
}

std::vector<const Alignment*> alignmentsOf(const Road& road) {
    std::vector<const Alignment*> alignments;
    for (const Alignment& alignment : road.alignments)
        alignments.push_back(&alignment);
    return alignments;
}

// The saved parts of the exact form: the records of each file, by prefix.
std::vector<std::pair<std::string, std::vector<std::string>>> exactFiles(const Road& road) {
    std::vector<std::pair<std::string, std::vector<std::string>>> files;
    if (road.alignments.empty())
        return files;
    // Only the first alignment goes into the exact parts, with transferSigns on.
    const Alignment& alignment = road.alignments.front();
    files.emplace_back("aln_", alignmentGsi(alignment, true));
    if (alignment.profile)
        files.emplace_back("prf_", profileGsi(*alignment.profile));
    return files;
}

// Parts "PREFIXnNAME" of an earlier save beside `document`, numbered beyond `count`.
std::vector<std::filesystem::path> earlierParts(const std::filesystem::path& document, const std::string& prefix,
                                                std::size_t count) {
    // The part name is the prefix, the number and the document's name with ".gsi" for ".xml".
    const std::string name = utf8Of(gsiFileName(document, "", 0).filename()).substr(1);
    // name is the part name without prefix and number: for proje.xml, gsiFileName gives 0proje.gsi
    // and dropping the first character leaves proje.gsi.
    std::vector<std::filesystem::path> parts;
    std::error_code error;
    const std::filesystem::path folder = folderOf(document);
    // A folder that cannot be listed sets error and yields no entries, so no parts.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = utf8Of(entry.path().filename());
        if (!file.starts_with(prefix) || !file.ends_with(name) || file.size() <= prefix.size() + name.size())
            continue;
        const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - name.size());
        std::size_t number = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // Only a whole run of digits with no leading zero that is greater than count is taken.
        // With count 2, aln_3proje.gsi is stale, while aln_2proje.gsi, aln_03proje.gsi and
        // aln_xproje.gsi are not.
        if (ec == std::errc() && end == digits.data() + digits.size() && digits[0] != '0' && number > count &&
            entry.is_regular_file(error))
            parts.push_back(entry.path());
    }
    return parts;
}

class GsiDriver : public OutputDriver {
public:
    std::string_view id() const override { return "gsi"; }

    std::vector<OutputSetting> settings() const override {
        OutputSetting form;
        form.name = "gsi";
        form.valueName = "FORM";
        form.help = "the GSI files' form";
        form.caption = "GSI";
        form.choices = {{"exact", "GSI parçaları, NetCAD düzeni (aln_1….gsi)",
                         "the GSI parts aln_N*.gsi, prf_N*.gsi (default)"},
                        {"instrument", "Cihaz GSI dosyaları (ALN00001.GSI …)",
                         "ALN00001.GSI, PRF00001.GSI, CRS00001.GSI for survey instruments"}};
        OutputSetting limit;
        limit.name = "gsi-max-records";
        limit.valueName = "N";
        limit.help = "split instrument files into complete files of at most N records, 3 to 1000000 (default: no\n"
                     "limit)";
        return {form, limit};
    }

    std::vector<std::filesystem::path> files(const Road& road, const OutputOptions& options) const override {
        std::vector<std::filesystem::path> paths;
        for (const auto& [path, records] : plan(road, options))
            paths.push_back(path);
        return paths;
    }

    std::vector<std::filesystem::path> staleFiles(const Road& road, const OutputOptions& options) const override {
        if (instrumentForm(road, options))
            return {};
        std::vector<std::filesystem::path> stale;
        const auto files = exactFiles(road);
        for (const char* prefix : {"aln_", "prf_"}) {
            // count stays 0 when no file has this prefix, so a road without a profile marks every
            // earlier prf_ part stale.
            std::size_t count = 0;
            for (const auto& [filePrefix, records] : files)
                if (filePrefix == prefix)
                    count = gsiParts(records).size();
            const auto earlier = earlierParts(options.document, prefix, count);
            stale.insert(stale.end(), earlier.begin(), earlier.end());
        }
        return stale;
    }

    std::vector<std::filesystem::path> seriesFiles(const Road& road, const OutputOptions& options) const override {
        if (!instrumentForm(road, options))
            return {}; // NetCAD parts carry the document's name: another road's are not ours
        std::vector<std::filesystem::path> series;
        std::error_code error;
        const std::filesystem::path folder = folderOf(options.document);
        // Every file in the folder whose name isInstrumentGsiFileName accepts is listed, whichever
        // road wrote it.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (isInstrumentGsiFileName(utf8Of(entry.path().filename())))
                series.push_back(entry.path());
        return series;
    }

    void write(const Road& road, const OutputOptions& options, OutputFiles& out, Feedback&) const override {
        for (const auto& [path, records] : plan(road, options))
            out.write(path, joinLines(records));
    }

private:
    // Every file with its records.
    static std::vector<std::pair<std::filesystem::path, std::vector<std::string>>> plan(const Road& road,
                                                                                      const OutputOptions& options) {
        std::vector<std::pair<std::filesystem::path, std::vector<std::string>>> planned;
        // The limit is read first, so its UsageErrors come out of files() and write() before any
        // record is built.
        const std::size_t limit = maxRecords(road, options);
        if (instrumentForm(road, options)) {
            // Cross sections are passed only when the road has them; each returned file name is
            // joined to the document's folder.
            const CrossSections* sections = road.crossSections ? &*road.crossSections : nullptr;
            for (GsiFile& file : instrumentGsiFiles(alignmentsOf(road), sections, limit))
                planned.emplace_back(options.document.parent_path() / file.name, std::move(file.records));
            return planned;
        }
        for (const auto& [prefix, records] : exactFiles(road)) {
            // Each record list is split into parts numbered from 1: a header with 199 data records
            // gives aln_1, aln_2 and aln_3.
            auto parts = gsiParts(records);
            for (std::size_t n = 0; n < parts.size(); ++n)
                planned.emplace_back(gsiFileName(options.document, prefix, static_cast<int>(n + 1)),
                                     std::move(parts[n]));
        }
        return planned;
    }
};

} // namespace

const OutputDriver& gsiDriver() {
    // Built on the first call and shared by every later caller.
    static const GsiDriver driver;
    return driver;
}

} // namespace velkor
