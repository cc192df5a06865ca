/*
 * Gives the LandXML writers one shared way to append tab-indented, CR LF-ended lines.
 */
#include "formats/landxml/XmlLines.h"

namespace velkor {

void line(std::string& xml, int tabs, std::string_view text) {
    xml.append(static_cast<std::size_t>(tabs), '\t');
    xml += text;
    xml += "\r\n";
}

} // namespace velkor
