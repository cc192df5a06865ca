#pragma once

#include "formats/driver/OutputDriver.h"
#include "pipeline/Registry.h"

namespace velkor {

// The plan above the profile as a picture file (--plot FILE): SVG for a name ending in ".svg", PNG
// otherwise. Drawing needs a QGuiApplication (the offscreen platform will do).
const OutputDriver& pictureDriver();

// The core's formats, the pictures and the printable report: what the window and the command line offer.
const Registry& registryWithPictures();

// True when the options ask for a file that Qt draws (a picture, the report): the run then needs a
// QGuiApplication.
bool drawsWithQt(const OutputOptions& options);

} // namespace velkor
