/*
 * Opens a LandXML design file as a finished conversion and writes its LandXML 1.2 document
 * straight away. The design's first alignment becomes the result's alignment and the rest become
 * its further alignments. The reader's warnings are passed on, and the proposed document sits
 * beside the input.
 */
#include "pipeline/LandXmlConversion.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "formats/landxml/LandXmlReader.h"
#include "formats/landxml/StandardDocument.h"

namespace velkor {

std::filesystem::path landXmlDocumentPath(const std::filesystem::path& file) {
    // The stem drops only the last extension, so a.xml becomes a.velkor.xml in the same folder.
    return file.parent_path() / (file.stem().string() + ".velkor.xml");
}

ConversionResult convertLandXmlFile(const std::filesystem::path& file, TextSink& document) {
    LandXmlDesign design = inFile(file, [&] { return readLandXml(readInputFile(file)); });
    ConversionResult result;
    result.hasAlignment = true;
    result.landXmlInput = true;
    result.alignment = std::move(design.alignments.front());
    result.furtherAlignments.assign(std::make_move_iterator(design.alignments.begin() + 1),
                                    std::make_move_iterator(design.alignments.end()));
    result.warnings = std::move(design.warnings);
    result.inputs = {file};
    result.proposedDocument = landXmlDocumentPath(file);
    // The document is written after the result is filled, because alignments() returns pointers
    // into the result.
    writeStandardDesignDocument(result.alignments(), documentStamp(), document);
    return result;
}

} // namespace velkor
