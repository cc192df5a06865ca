#pragma once

#include "TestFiles.h"
#include "text/Lines.h"
#include "formats/landxml/ExactDocument.h"
#include "formats/gsi/Gsi.h"
#include "formats/netcad/WorkFile.h"

#include <optional>
#include <string>
#include <vector>

namespace velkor::test {

// What the conversion makes of a work file: the document and the records of aln.gsi and prf.gsi.
struct WorkFileOutputs {
    std::string document;
    std::optional<std::vector<std::string>> alignmentGsi; // none: no horizontal section
    std::optional<std::vector<std::string>> profileGsi;   // none: no profile
};

// The alignment and profile of a work file's text.
inline WorkFileAlignment readWorkFile(const std::string& workFile) {
    WorkLines lines;
    for (auto& line : splitLines(workFile))
        lines.add(std::move(line));
    WorkFileAlignment read = readHorizontalSection(lines);
    readVerticalSection(lines, read);
    return read;
}

// Reads the work file's text and writes its document, with the extra parts given.
inline WorkFileOutputs convertWorkFile(const std::string& workFile, DocumentContent extras = {}) {
    WorkFileAlignment read = readWorkFile(workFile);
    WorkFileOutputs outputs;
    if (read.hasHorizontal) {
        extras.alignment = &read.alignment;
        outputs.alignmentGsi = alignmentGsi(read.alignment, false);
        if (read.alignment.profile)
            outputs.profileGsi = profileGsi(*read.alignment.profile);
    }
    StringSink sink;
    writeExactDocument(extras, sink);
    outputs.document = std::move(sink.text());
    return outputs;
}

} // namespace velkor::test
