/*
 * Replaces &, <, > and " by their entity references byte by byte. Every other byte, the apostrophe
 * included, is copied unchanged.
 */
#include "text/Xml.h"

namespace velkor {

std::string xmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace velkor
