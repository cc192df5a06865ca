/*
 * Builds the stakeout output driver. files() checks the interval setting and the file's extension
 * before anything is written, so a bad option stops the run with UsageError early. write() builds
 * the point list from the whole road, warns once for each cross section whose station lies off the
 * axis, and writes CSV, blank-separated text or GSI text by extension. When GSI names had to be
 * cut, it warns with their count. stakeoutDriver hands out one function-local static instance,
 * built on first use.
 */
#include "formats/stakeout/StakeoutDriver.h"

#include "formats/stakeout/StakeoutFiles.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "text/Numbers.h"
#include "text/TextFields.h"

namespace velkor {

namespace {

class StakeoutDriver : public OutputDriver {
public:
    std::string_view id() const override { return "stakeout"; }

    std::vector<OutputSetting> settings() const override {
        return {{"stakeout", "FILE",
                 "write the stakeout list into FILE: every interval and every element start on the axis, the\n"
                 "vertical curves and the cross-section points, as .csv, .txt (blank-separated) or .gsi (GSI-16 points)",
                 "", {}, true},
                {"stakeout-interval", "METRES",
                 "metres between the axis points of the stakeout list and the report (default: 20)", "", {}, false}};
    }

    std::vector<std::filesystem::path> files(const Road&, const OutputOptions& options) const override {
        // Called only for its throw: a bad interval stops the run even when no stakeout file is
        // asked for, because this check comes before the empty-file return.
        stakeoutInterval(options);
        const std::string file = options.setting("stakeout");
        if (file.empty())
            return {};
        // Likewise called only so that an extension other than .csv, .txt or .gsi throws before
        // the path is returned.
        stakeoutForm(pathFromUtf8(file));
        return {pathFromUtf8(file)};
    }

    void write(const Road& road, const OutputOptions& options, OutputFiles& out, Feedback& feedback) const override {
        for (const auto& file : files(road, options)) {
            // files() returns at most one path, so the list is built at most once.
            const StakeoutList list = stakeoutPoints(road, stakeoutInterval(options));
            for (double station : list.sectionsOffAxis)
                feedback.warning("Enkesit " + stationText(station) +
                                 " eksenin dışında kalıyor; aplikasyon listesine alınmadı.");
            // Only the GSI branch sets this, so the shortened-names warning can follow only a GSI
            // write.
            std::size_t shortened = 0;
            switch (stakeoutForm(file)) {
            case StakeoutForm::Csv:
                out.write(file, stakeoutCsv(list.points));
                break;
            case StakeoutForm::Text:
                out.write(file, stakeoutText(list.points));
                break;
            case StakeoutForm::Gsi:
                out.write(file, stakeoutGsi(list.points, &shortened));
                break;
            }
            if (shortened > 0)
                feedback.warning(std::to_string(shortened) + " nokta adı GSI'nin 16 karakterine sığmadı; " +
                                 "GSI dosyasında son 16 karakteriyle yazıldı.");
        }
    }
};

} // namespace

const OutputDriver& stakeoutDriver() {
    static const StakeoutDriver driver;
    return driver;
}

double stakeoutInterval(const OutputOptions& options) {
    const std::string text = options.setting("stakeout-interval");
    if (text.empty())
        return kDefaultInterval;
    const std::optional<double> value = tryParseNumber(text);
    // The negated range test also rejects NaN, which fails both comparisons. For example, "0.005"
    // and "abc" throw, while "0.01" and "100000" pass.
    if (!value || !(*value >= kShortestInterval && *value <= kLongestInterval))
        throw UsageError("--stakeout-interval: '" + text + "' 0.01 ile 100000 m arasında bir aralık değil.");
    return *value;
}

} // namespace velkor
