#include "pipeline/DocumentPlaces.h"

#include <array>

namespace velkor {

namespace {

// The first of `tags` at or after `from` and before `limit`: its offset and which tag it is.
std::optional<std::pair<std::size_t, std::size_t>> nextTag(const std::string& document, std::size_t from,
                                                           std::size_t limit, const std::array<const char*, 3>& tags) {
    std::optional<std::pair<std::size_t, std::size_t>> first;
    for (std::size_t t = 0; t < tags.size(); ++t) {
        if (!tags[t])
            continue;
        const std::size_t at = document.find(tags[t], from);
        if (at < limit && (!first || at < first->first))
            first = {at, t};
    }
    return first;
}

// Where alignment number `alignment` starts: its "<Alignment " tag.
std::optional<std::size_t> alignmentStart(const std::string& document, std::size_t alignment) {
    std::size_t at = document.find("<Alignment ");
    for (std::size_t n = 0; n < alignment && at != std::string::npos; ++n)
        at = document.find("<Alignment ", at + 1);
    if (at == std::string::npos)
        return std::nullopt;
    return at;
}

// The range of the `number`-th of `tags` between `open` and `close` within alignment number
// `alignment`, up to the end of `ends[tag]`.
std::optional<DocumentRange> nthTag(const std::string& document, std::size_t alignment, const char* open,
                                    const char* close, const std::array<const char*, 3>& tags,
                                    const std::array<const char*, 3>& ends, std::size_t number) {
    const auto start = alignmentStart(document, alignment);
    if (!start)
        return std::nullopt;
    std::size_t at = document.find(open, *start);
    if (at == std::string::npos || at > document.find("</Alignment>", *start))
        return std::nullopt;
    const std::size_t limit = document.find(close, at);
    for (std::size_t n = 0;; ++n) {
        const auto tag = nextTag(document, at, limit, tags);
        if (!tag)
            return std::nullopt;
        const std::size_t end = document.find(ends[tag->second], tag->first);
        if (end == std::string::npos)
            return std::nullopt;
        if (n == number)
            return DocumentRange{tag->first, end + std::string(ends[tag->second]).size()};
        at = end;
    }
}

bool hasLine(const ProfilePoint& p) { return p.hasCurve() || p.kind == ProfilePointKind::Point; }

} // namespace

std::optional<DocumentRange> elementRange(const std::string& document, std::size_t alignment, std::size_t element) {
    return nthTag(document, alignment, "<CoordGeom>", "</CoordGeom>", {"<Line ", "<Curve ", "<Spiral "},
                  {"</Line>", "</Curve>", "</Spiral>"}, element);
}

std::optional<DocumentRange> profilePointRange(const std::string& document, std::size_t alignment,
                                               const Profile& profile, std::size_t point) {
    const auto& points = profile.points;
    if (point >= points.size())
        return std::nullopt;
    // A curve's start leads to the PVI after it, its end to the one before.
    while (!hasLine(points[point]) && points[point].kind == ProfilePointKind::CurveStart && point + 1 < points.size())
        ++point;
    while (!hasLine(points[point]) && point > 0)
        --point;
    std::size_t number = 0;
    for (std::size_t i = 0; i < point; ++i)
        number += hasLine(points[i]) ? 1 : 0;
    return nthTag(document, alignment, "<ProfAlign", "</ProfAlign>", {"<PVI>", "<ParaCurve ", nullptr},
                  {"</PVI>", "</ParaCurve>", nullptr}, number);
}

} // namespace velkor
