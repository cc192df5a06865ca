/*
 * Adds the `--report FILE` output, which writes roadReportPdf's bytes for the road. files() checks
 * the setting and returns zero or one path, and write() goes through that same list. So a blank
 * setting writes nothing, and a bad name fails both when the files are listed and when they are
 * written.
 */
#include "views/ReportDriver.h"

#include "formats/stakeout/StakeoutDriver.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "views/RoadReport.h"

namespace velkor {

namespace {

// Compares the extension case-insensitively, folding only ASCII letters: "A.PDF" passes and
// "a.pdfx" does not.
bool isPdfName(const std::filesystem::path& path) {
    std::string extension = utf8Of(path.extension());
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".pdf";
}

class ReportDriver : public OutputDriver {
public:
    std::string_view id() const override { return "report"; }

    std::vector<OutputSetting> settings() const override {
        return {{"report", "FILE",
                 "write a printable report of the road into FILE (PDF, A4): plan, profile, element tables,\n"
                 "the stakeout list at --stakeout-interval and the geometry check's findings",
                 "", {}, true}};
    }

    std::vector<std::filesystem::path> files(const Road&, const OutputOptions& options) const override {
        const std::string file = options.setting("report");
        if (file.empty())
            return {};
        if (!isPdfName(pathFromUtf8(file)))
            throw UsageError("Raporun adı .pdf ile bitmeli: " + file);
        // The result is discarded. Any error stakeoutInterval raises for the setting surfaces
        // here, when files are listed, as well as in write().
        stakeoutInterval(options);
        return {pathFromUtf8(file)};
    }

    void write(const Road& road, const OutputOptions& options, OutputFiles& out, Feedback&) const override {
        // Reuses files() so the same name checks apply; with no setting the loop does nothing.
        for (const auto& file : files(road, options)) {
            ReportHeading heading;
            heading.documentName = utf8Of(options.document.filename());
            heading.date = options.stamp.date;
            heading.interval = stakeoutInterval(options);
            out.write(file, roadReportPdf(road, heading));
        }
    }
};

} // namespace

const OutputDriver& reportDriver() {
    // A single function-local instance, built on first call and returned by reference for the
    // program's lifetime.
    static const ReportDriver driver;
    return driver;
}

} // namespace velkor
