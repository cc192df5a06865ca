#pragma once

#include "TestFiles.h"
#include "WorkFileRows.h"
#include "formats/gsi/Gsi.h"
#include "formats/landxml/ExactDocument.h"
#include "formats/netcad/HorizontalReport.h"
#include "formats/netcad/VerticalReport.h"
#include "formats/netcad/WorkFile.h"
#include "text/Lines.h"
#include "text/TextFields.h"

#include <optional>
#include <string>
#include <vector>

namespace velkor::test {

// Roads typed by hand in the work-file form (point code, station, Y, X, parameter [, A] per element
// line; station, elevation, curve length, curve value and marker per profile line), read as the
// report readers would have read the reports that gave them. No horizontal section: no alignment.
inline std::optional<Alignment> alignmentOfWorkFile(const std::string& workFile) {
    const std::vector<std::string> lines = splitLines(workFile);
    std::optional<Alignment> alignment;
    std::vector<std::string> section;
    bool horizontal = false;
    for (const std::string& line : lines) {
        if (line.find("Horizontal") != std::string::npos || line.find("Vertical") != std::string::npos) {
            horizontal = line.find("Horizontal") != std::string::npos;
            section.clear();
        } else if (line.find('{') != std::string::npos) {
            section.clear();
        } else if (line.find('}') != std::string::npos && horizontal) {
            alignment = alignmentOfRows(rowsOfWorkLines(section));
        } else if (line.find('}') != std::string::npos && alignment) {
            Profile profile;
            for (std::string rest : section) {
                ProfilePoint point;
                point.kind = rest.find(kCurveEntryMarker + 1) != std::string::npos  ? ProfilePointKind::CurveStart
                             : rest.find(kCurveExitMarker + 1) != std::string::npos ? ProfilePointKind::CurveEnd
                                                                                    : ProfilePointKind::Point;
                point.stationLabel = nextField(rest);
                point.station = numberText(normalisedStation(point.stationLabel));
                point.elevation = numberText(nextField(rest));
                point.curveLength = numberText(nextField(rest));
                point.curveValue = numberText(nextField(rest));
                profile.points.push_back(point);
            }
            checkProfileNumbers(profile);
            alignment->profile = profile;
        } else {
            section.push_back(line);
        }
    }
    return alignment;
}

// What the conversion makes of a work file: the document and the records of aln.gsi and prf.gsi.
struct WorkFileOutputs {
    std::string document;
    std::optional<std::vector<std::string>> alignmentGsi; // none: no horizontal section
    std::optional<std::vector<std::string>> profileGsi;   // none: no profile
};

// Reads the work file's text and writes its document, with the extra parts given.
inline WorkFileOutputs convertWorkFile(const std::string& workFile, DocumentContent extras = {}) {
    const std::optional<Alignment> alignment = alignmentOfWorkFile(workFile);
    WorkFileOutputs outputs;
    if (alignment) {
        extras.alignment = &*alignment;
        outputs.alignmentGsi = alignmentGsi(*alignment, false);
        if (alignment->profile)
            outputs.profileGsi = profileGsi(*alignment->profile);
    }
    StringSink sink;
    writeExactDocument(extras, sink);
    outputs.document = std::move(sink.text());
    return outputs;
}

} // namespace velkor::test
