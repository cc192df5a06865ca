/*
 * Offers the plan-above-profile picture as an output. The driver turns the "plot" setting into at
 * most one file and writes the document's first road picture into it, using pictureBytes at 1200 x
 * 900. registryWithPictures adds this driver and the report driver to the core registry once.
 * drawsWithQt checks the same two drivers beforehand, so the caller knows whether it must create a
 * QGuiApplication.
 */
#include "views/PictureDriver.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "views/PictureFile.h"
#include "views/ReportDriver.h"
#include "views/RoadPainter.h"

namespace velkor {

namespace {

class PictureDriver : public OutputDriver {
public:
    std::string_view id() const override { return "picture"; }
    std::vector<OutputSetting> settings() const override {
        OutputSetting plot;
        plot.name = "plot";
        plot.valueName = "FILE";
        plot.help = "draw the plan above the profile into FILE: SVG for a name ending in .svg, PNG otherwise";
        plot.namesFile = true;
        return {plot};
    }
    std::vector<std::filesystem::path> files(const Road& road, const OutputOptions& options) const override {
        const std::string plot = options.setting("plot");
        if (plot.empty())
            return {};
        // LandXML designs are refused in files(), so the error comes as soon as the files are
        // listed, before anything is drawn.
        if (road.source == RoadSource::LandXmlDesign)
            throw UsageError("--plot bir LandXML tasarımına uygulanmaz: resim NetCAD raporlarından çizilir.");
        return {pathFromUtf8(plot)};
    }
    void write(const Road& road, const OutputOptions& options, OutputFiles& out, Feedback&) const override {
        for (const auto& file : files(road, options)) {
            // Only the first picture that roadPictures gives is drawn, whatever the document
            // holds.
            const RoadPicture picture = roadPictures(road, options.document).front();
            out.write(file, pictureBytes(file, QSize(1200, 900), [&](QPainter& painter, const QRectF& area) {
                          paintRoad(painter, picture, area);
                      }));
        }
    }
};

} // namespace

const OutputDriver& pictureDriver() {
    // A function-local static: it is built on the first call, and every later call returns the
    // same driver.
    static const PictureDriver driver;
    return driver;
}

const Registry& registryWithPictures() {
    // The registry is assembled once. Later calls return the same object.
    static const Registry registry = coreRegistry().with({&pictureDriver(), &reportDriver()});
    return registry;
}

bool drawsWithQt(const OutputOptions& options) {
    for (const OutputDriver* driver : {&pictureDriver(), &reportDriver()})
        for (const OutputSetting& setting : driver->settings())
            if (setting.namesFile && !options.setting(setting.name).empty())
                return true;
    return false;
}

} // namespace velkor
