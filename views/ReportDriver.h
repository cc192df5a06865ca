#pragma once

#include "formats/driver/OutputDriver.h"

namespace velkor {

// The printable road report (--report FILE.pdf): roadReportPdf with the document's name, the run's
// date and the stakeout interval. Drawing needs a QGuiApplication (the offscreen platform will do).
const OutputDriver& reportDriver();

} // namespace velkor
