#include "formats/landxml/LandXmlReader.h"

#include "formats/landxml/XmlEncodings.h"

#include "geometry/AlignmentGeometry.h"
#include "text/Encoding.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "geometry/Geometry.h"
#include "text/Numbers.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string_view>

namespace velkor {

namespace {

constexpr double kStep = 0.001; // metres between two intersection points at one station
constexpr double kLongestSpiral = 100000; // metres; a transition of a road or railway is far shorter

// Entities outside the document are never fetched or read from disk.
xmlParserInputPtr refuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

// libxml2's own messages (an encoding it cannot convert, for one) are not printed: the error that
// stops the reading says what went wrong.
void quiet(void*, const char*, ...) {}

// An element of the document's own namespace, whatever its URI (national variants have their own):
// the root's. Elements of other namespaces inside it are extensions, never LandXML elements.
bool inDocumentNamespace(const xmlNode* node) {
    const xmlNode* root = xmlDocGetRootElement(node->doc);
    const xmlNs* own = root ? root->ns : nullptr;
    if (!own || !node->ns)
        return own == node->ns;
    return xmlStrEqual(own->href, node->ns->href);
}

bool named(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0 &&
           inDocumentNamespace(node);
}

bool ownElement(const xmlNode* node) { return node->type == XML_ELEMENT_NODE && inDocumentNamespace(node); }

// Child elements by local name, whatever their namespace.
std::vector<const xmlNode*> children(const xmlNode* parent, const char* name) {
    std::vector<const xmlNode*> found;
    for (const xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
        if (named(child, name))
            found.push_back(child);
    return found;
}

const xmlNode* child(const xmlNode* parent, const char* name) {
    const auto found = children(parent, name);
    return found.empty() ? nullptr : found.front();
}

std::optional<std::string> attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return std::nullopt;
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::string text(const xmlNode* node) {
    xmlChar* value = xmlNodeGetContent(node);
    std::string content = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return content;
}

[[noreturn]] void fail(const xmlNode* node, const std::string& message) {
    Error error(message);
    if (node)
        error.setLine(static_cast<std::size_t>(xmlGetLineNo(node)));
    throw error;
}

std::optional<double> number(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text == "INF")
        return INFINITY;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || std::isnan(value))
        return std::nullopt;
    return value;
}

// An attribute's number; INF only where `infinite` allows it (a spiral's radius).
double numberAttribute(const xmlNode* node, const char* name, bool infinite = false) {
    const auto value = attribute(node, name);
    if (!value)
        fail(node, std::string("LandXML: ") + reinterpret_cast<const char*>(node->name) + " öğesinde " + name +
                       " özniteliği yok.");
    const auto parsed = number(*value);
    if (!parsed || (!infinite && std::isinf(*parsed)))
        fail(node, "LandXML: " + *value + " bir sayı değil (" + name + ").");
    return *parsed;
}

// The numbers of an element's text ("N E", "station elevation"), at least `fewest` and at most `most`.
// Numbers are separated by blanks only: a comma is a decimal comma of a writer in a comma locale,
// which would split one number into two.
std::vector<double> numbers(const xmlNode* node, std::size_t fewest, std::size_t most, const std::string& what) {
    std::vector<double> values;
    const std::string content = text(node);
    std::size_t at = 0;
    while (at < content.size()) {
        const std::size_t start = content.find_first_not_of(" \t\r\n", at);
        if (start == std::string::npos)
            break;
        const std::size_t end = std::min(content.find_first_of(" \t\r\n", start), content.size());
        const std::string word = content.substr(start, end - start);
        const auto value = number(word);
        if (!value || std::isinf(*value))
            fail(node, "LandXML: " + what + " içindeki '" + word + "' bir sayı değil" +
                           (word.find(',') != std::string::npos ? " (ondalık ayırıcı nokta olmalı)." : "."));
        values.push_back(*value);
        at = end;
    }
    if (values.size() < fewest)
        fail(node, "LandXML: " + what + " içinde en az " + std::to_string(fewest) + " sayı olmalı, " +
                       std::to_string(values.size()) + " var.");
    if (values.size() > most)
        fail(node, "LandXML: " + what + " içinde en çok " + std::to_string(most) + " sayı olabilir, " +
                       std::to_string(values.size()) + " var.");
    return values;
}

double metresPer(const std::string& unit, const xmlNode* node) {
    static const std::pair<const char*, double> kUnits[] = {
        {"meter", 1},      {"kilometer", 1000},    {"centimeter", 0.01}, {"millimeter", 0.001},
        {"foot", 0.3048},  {"USSurveyFoot", 1200.0 / 3937}, {"inch", 0.0254}, {"mile", 1609.344},
    };
    for (const auto& [name, metres] : kUnits)
        if (unit == name)
            return metres;
    fail(node, "LandXML: bilinmeyen uzunluk birimi " + unit + ".");
}

// The value of `degrees` plus a multiple of 360 nearest to `near`.
double near(double degrees, double near) { return degrees + 360 * std::round((near - degrees) / 360); }

std::string stationLabel(double station) {
    const double magnitude = std::fabs(station);
    const double kilometres = std::floor(magnitude / 1000 + 1e-12);
    std::string metres = formatFixed(magnitude - kilometres * 1000, 3);
    if (metres.size() < 7)
        metres.insert(0, 7 - metres.size(), '0');
    return (station < 0 ? "-" : "") + formatFixed(kilometres, 0) + "+" + metres;
}

NumberText numberText(double value) { return {formatFixed(value, 3), value}; }

class AlignmentReader {
public:
    AlignmentReader(double scale, double elevationScale, std::vector<std::string>& warnings,
                    const std::map<std::string, std::string>& profiles)
        : m_scale(scale), m_elevationScale(elevationScale), m_warnings(warnings), m_profiles(profiles) {}

    Alignment read(const xmlNode* node) {
        Alignment alignment;
        alignment.name = utf8ToCp1254(attribute(node, "name").value_or(""));
        m_station = numberAttribute(node, "staStart") * m_scale;
        alignment.start.station = numberText(m_station);
        const xmlNode* geometry = child(node, "CoordGeom");
        if (!geometry)
            fail(node, "LandXML: " + attribute(node, "name").value_or("") + " ekseninde CoordGeom yok (yalnız AlignPIs "
                       "ile verilen eksen okunamaz).");
        for (const xmlNode* e = geometry->children; e; e = e->next) {
            if (!ownElement(e))
                continue;
            if (named(e, "Line"))
                add(line(e), e);
            else if (named(e, "Curve"))
                add(curve(e), e);
            else if (named(e, "Spiral"))
                add(spiral(e), e);
            else if (!named(e, "Feature"))
                fail(e, std::string("LandXML: ") + reinterpret_cast<const char*>(e->name) + " öğesi desteklenmiyor (istasyon " +
                            stationLabel(m_station) + ").");
        }
        if (m_elements.empty())
            fail(node, "LandXML: " + attribute(node, "name").value_or("") + " ekseninde eleman yok.");
        alignment.elements = std::move(m_elements);
        const HorizontalElement& first = alignment.elements.front();
        alignment.start = first.start;
        alignment.end = alignment.elements.back().end;
        if (const xmlNode* profile = designProfile(node, alignment))
            alignment.profile = readProfile(profile);
        for (const xmlNode* equation : children(node, "StaEquation")) {
            const double internal = numberAttribute(equation, "staInternal") * m_scale;
            const double ahead = numberAttribute(equation, "staAhead") * m_scale;
            const double back = attribute(equation, "staBack") ? numberAttribute(equation, "staBack") * m_scale : internal;
            alignment.stationEquations.push_back({internal, back, ahead});
        }
        if (!alignment.stationEquations.empty())
            m_warnings.push_back(std::to_string(alignment.stationEquations.size()) + " istasyon denklemi var; GSI dosyalarında istasyonlar kesintisiz (iç istasyon), "
                                 "denklemler yazılmadı.");
        return alignment;
    }

private:
    GridPoint point(const xmlNode* element, const char* name) const {
        const xmlNode* node = child(element, name);
        if (!node)
            fail(element, std::string("LandXML: ") + reinterpret_cast<const char*>(element->name) + " öğesinde " + name +
                              " noktası yok (istasyon " + stationLabel(m_station) + ").");
        // LandXML points are "N E" or "N E Z".
        const std::vector<double> values =
            numbers(node, 2, 3, std::string(name) + " noktası (istasyon " + stationLabel(m_station) + ")");
        return {values[1] * m_scale, values[0] * m_scale};
    }

    HorizontalElement start(ElementKind kind, const xmlNode* node) const {
        HorizontalElement e;
        e.kind = kind;
        e.sourceLine = static_cast<std::size_t>(xmlGetLineNo(node));
        const GridPoint from = point(node, "Start"), to = point(node, "End");
        e.start.y = numberText(from.y);
        e.start.x = numberText(from.x);
        e.end.y = numberText(to.y);
        e.end.x = numberText(to.x);
        e.parameter = numberText(0);
        e.clothoidA = numberText(0);
        return e;
    }

    HorizontalElement line(const xmlNode* node) {
        HorizontalElement e = start(ElementKind::Line, node);
        e.length = distanceBetween(e.start.point(), e.end.point());
        e.startDirection = e.endDirection = directionDegrees(e.start.point(), e.end.point());
        return e;
    }

    HorizontalElement curve(const xmlNode* node) {
        HorizontalElement e = start(ElementKind::Curve, node);
        e.centre = child(node, "Center") ? point(node, "Center") : centreFromPi(node, e.start.point(), e.end.point());
        e.clockwise = attribute(node, "rot").value_or("cw") != "ccw";
        e.radius = distanceBetween(e.centre, e.start.point());
        if (!(e.radius > 0))
            fail(node, "LandXML: yarıçapı 0 olan kurp (istasyon " + stationLabel(m_station) + ").");
        const double out = directionDegrees(e.centre, e.start.point()), in = directionDegrees(e.centre, e.end.point());
        double delta = std::fmod((e.clockwise ? in - out : out - in) + 720, 360);
        // A length that fits the longer way round (or a whole circle) decides between the two arcs.
        if (const auto length = attribute(node, "length"); length && number(*length)) {
            const double written = *number(*length) * m_scale;
            if (std::fabs(e.radius * (delta + 360) * std::numbers::pi / 180 - written) <
                std::fabs(e.radius * delta * std::numbers::pi / 180 - written))
                delta += 360;
        }
        e.delta = delta;
        e.length = e.radius * delta * std::numbers::pi / 180;
        e.startDirection = std::fmod(out + (e.clockwise ? 90 : 270), 360);
        e.endDirection = e.startDirection + (e.clockwise ? delta : -delta);
        e.chord = distanceBetween(e.start.point(), e.end.point());
        e.tangent = e.radius * std::tan(delta * std::numbers::pi / 360);
        e.parameter = numberText(e.clockwise ? e.radius : -e.radius);
        return e;
    }

    // A curve given by its start, PI and end (no centre): the centre lies one radius from the start,
    // square to the tangent towards the PI, on the side the road turns to; the radius is the tangent
    // length over the tangent of half the turn.
    GridPoint centreFromPi(const xmlNode* node, const GridPoint& from, const GridPoint& to) const {
        const GridPoint pi = point(node, "PI");
        const double in = directionDegrees(from, pi);
        const double turn = near(directionDegrees(pi, to), in) - in; // degrees, positive turning clockwise
        const double tangent = distanceBetween(from, pi);
        if (!(std::fabs(turn) > 1e-9) || !(tangent > 0))
            fail(node, "LandXML: kurbun başlangıç, PI ve bitiş noktaları bir yay tanımlamıyor (istasyon " +
                           stationLabel(m_station) + ").");
        const double radius = tangent / std::tan(std::fabs(turn) * std::numbers::pi / 360);
        const double towards = (in + (turn > 0 ? 90 : -90)) * std::numbers::pi / 180;
        return {from.y + radius * std::sin(towards), from.x + radius * std::cos(towards)};
    }

    HorizontalElement spiral(const xmlNode* node) {
        HorizontalElement e = start(ElementKind::Spiral, node);
        const std::string type = attribute(node, "spiType").value_or("clothoid");
        if (type != "clothoid")
            fail(node, "LandXML: " + type + " geçiş eğrisi desteklenmiyor, yalnız klotoid (istasyon " +
                           stationLabel(m_station) + ").");
        e.clockwise = attribute(node, "rot").value_or("cw") != "ccw";
        const auto radius = [&](const char* name) {
            const double r = numberAttribute(node, name, true);
            return r == 0 || std::isinf(r) ? kInfiniteRadius : std::fabs(r) * m_scale;
        };
        e.radiusStart = radius("radiusStart");
        e.radiusEnd = radius("radiusEnd");
        e.radiiStated = true;
        e.length = numberAttribute(node, "length") * m_scale;
        if (!(e.length >= 0 && e.length <= kLongestSpiral))
            fail(node, "LandXML: klotoidin uzunluğu geçersiz: " + formatGeneral(e.length) + " m (istasyon " +
                           stationLabel(m_station) + ").");
        e.pi = point(node, "PI");
        e.startDirection = directionDegrees(e.start.point(), e.pi);
        e.endDirection = near(directionDegrees(e.pi, e.end.point()), e.startDirection);
        e.theta = std::fabs(e.endDirection - e.startDirection);
        e.chord = distanceBetween(e.start.point(), e.end.point());
        const double change = std::fabs((std::isinf(e.radiusStart) ? 0 : 1 / e.radiusStart) -
                                        (std::isinf(e.radiusEnd) ? 0 : 1 / e.radiusEnd));
        e.clothoidA = numberText(change > 0 ? std::sqrt(e.length / change) : 0);
        e.parameter = numberText(e.length);
        if (!std::isinf(e.radiusStart) && !std::isinf(e.radiusEnd) && e.length > 1e-9)
            m_warnings.push_back("İstasyon " + stationLabel(m_station) + ": iki kurp arasındaki klotoidi yol biçimi "
                                 "tutamaz; cihaz GSI dosyasında klotoidden en çok 0.1 mm sapan kısa kurplarla yazılır.");
        return e;
    }

    void add(HorizontalElement e, const xmlNode* node) {
        if (e.length < 1e-9)
            return; // nothing to stake
        if (!m_elements.empty()) {
            const double gap = distanceBetween(m_elements.back().end.point(), e.start.point());
            if (gap > kLargestJoin)
                m_warnings.push_back("İstasyon " + stationLabel(m_station) + "'de kopukluk: bir eleman, öncekinin bittiği " +
                                     "yerden " + formatFixed(gap, 3) + " m uzakta başlıyor (satır " +
                                     std::to_string(xmlGetLineNo(node)) + "); cihaz GSI dosyalarında eksen burada "
                                     "bölünür, kalanı sonraki ALN dosyasındadır.");
            // Directions run on from the element before.
            const double shift = near(e.startDirection, m_elements.back().endDirection) - e.startDirection;
            e.startDirection += shift;
            e.endDirection += shift;
        }
        e.start.station = numberText(m_station);
        e.stationLabel = stationLabel(m_station);
        m_station += e.length;
        e.end.station = numberText(m_station);
        m_elements.push_back(std::move(e));
    }

    // The design profile: the one `m_profiles` names for the alignment, else the first; when there are
    // more, their names go into the alignment and the user is told which one is used.
    const xmlNode* designProfile(const xmlNode* node, Alignment& alignment) const {
        std::vector<const xmlNode*> designs;
        for (const xmlNode* profile : children(node, "Profile"))
            for (const xmlNode* design : children(profile, "ProfAlign"))
                designs.push_back(design);
        if (designs.size() < 2)
            return designs.empty() ? nullptr : designs.front();
        std::string names;
        for (const xmlNode* design : designs) {
            alignment.profileNames.push_back(attribute(design, "name").value_or("?"));
            names += (names.empty() ? "" : ", ") + alignment.profileNames.back();
        }
        const std::string name = attribute(node, "name").value_or("");
        const auto named = std::find_if(m_profiles.begin(), m_profiles.end(),
                                        [&](const auto& choice) { return namesAlignment(choice.first, name); });
        if (named != m_profiles.end()) {
            const auto found = std::find(alignment.profileNames.begin(), alignment.profileNames.end(), named->second);
            if (found == alignment.profileNames.end())
                fail(node, "Eksen " + cp1254ToUtf8(alignment.name) + ": '" + named->second +
                               "' adlı tasarım boy kesiti yok; olanlar: " + names + ".");
            alignment.profileChoice = static_cast<std::size_t>(found - alignment.profileNames.begin());
        }
        m_warnings.push_back(std::to_string(designs.size()) + " tasarım boy kesiti var (" + names + "); " +
                             alignment.profileNames[alignment.profileChoice] + " alındı.");
        return designs[alignment.profileChoice];
    }

    // An intersection point of the design profile as the file gives it.
    struct ProfileEntry {
        enum class Kind { Point, Parabola, Unsymmetric, Circle } kind = Kind::Point;
        double station = 0, elevation = 0;
        double length = 0, lengthIn = 0, lengthOut = 0; // a circle's length is its arc length
        const xmlNode* node = nullptr;
    };

    ProfileEntry profileEntry(const xmlNode* p) const {
        // "station elevation"
        const std::vector<double> values =
            numbers(p, 2, 2, std::string("boy kesit noktası ") + reinterpret_cast<const char*>(p->name));
        ProfileEntry entry;
        entry.station = values[0] * m_scale;
        entry.elevation = values[1] * m_elevationScale;
        entry.node = p;
        if (named(p, "ParaCurve")) {
            entry.kind = ProfileEntry::Kind::Parabola;
            entry.length = numberAttribute(p, "length") * m_scale;
        } else if (named(p, "UnsymParaCurve")) {
            entry.kind = ProfileEntry::Kind::Unsymmetric;
            entry.lengthIn = numberAttribute(p, "lengthIn") * m_scale;
            entry.lengthOut = numberAttribute(p, "lengthOut") * m_scale;
            entry.length = entry.lengthIn + entry.lengthOut;
        } else if (named(p, "CircCurve")) {
            entry.kind = ProfileEntry::Kind::Circle;
            entry.length = numberAttribute(p, "length") * m_scale;
        } else if (!named(p, "PVI")) {
            fail(p, std::string("LandXML: boy kesitte ") + reinterpret_cast<const char*>(p->name) +
                        " desteklenmiyor (istasyon " + stationLabel(entry.station) + ").");
        }
        if (!std::isfinite(entry.station) || !std::isfinite(entry.elevation))
            fail(p, "LandXML: boy kesit noktasının istasyonu ya da kotu sonlu bir sayı değil.");
        for (double length : {entry.length, entry.lengthIn, entry.lengthOut})
            if (!(length >= 0) || !std::isfinite(length))
                fail(p, "LandXML: düşey kurbun uzunluğu geçersiz (istasyon " + stationLabel(entry.station) + ").");
        return entry;
    }

    // A symmetric parabola of `length` about the intersection point at station, elevation (0: none).
    struct SymmetricPoint {
        double station, elevation, length;
    };

    // An unsymmetrical parabola (lengthIn before the intersection point, lengthOut after it) is two
    // parabolas meeting below or above it with a common grade; each is the symmetric parabola of an
    // intersection point halfway along its own length, on the grade lines.
    static void addUnsymmetric(std::vector<SymmetricPoint>& out, double station, double elevation, double gradeIn,
                               double gradeOut, double lengthIn, double lengthOut) {
        if (std::fabs(lengthIn - lengthOut) < 1e-9) {
            out.push_back({station, elevation, lengthIn + lengthOut});
            return;
        }
        out.push_back({station - lengthIn / 2, elevation - gradeIn * lengthIn / 2, lengthIn});
        out.push_back({station + lengthOut / 2, elevation + gradeOut * lengthOut / 2, lengthOut});
    }

    // A circular vertical curve of arc length `arc` between the grades: its tangent points lie a
    // tangent length from the intersection point along each grade line. The profile format holds
    // parabolas only, so the arc is cut into pieces short enough that a pair of parabolas through each
    // piece's ends, tangent there, keeps within 0.1 mm of the circle.
    static void addCircle(std::vector<SymmetricPoint>& out, const ProfileEntry& p, double gradeIn, double gradeOut) {
        const double station = p.station, elevation = p.elevation, arc = p.length;
        const double in = std::atan(gradeIn), turn = std::atan(gradeOut) - in;
        const double radius = arc / std::fabs(turn);
        const double side = turn > 0 ? 1 : -1; // a sag has its centre above
        const double tangent = radius * std::tan(std::fabs(turn) / 2);
        const double centreStation = station - tangent * std::cos(in) - side * radius * std::sin(in);
        const double centreElevation = elevation - tangent * std::sin(in) + side * radius * std::cos(in);
        const double maxPiece = std::pow(0.0128 / radius, 0.25); // radians: radius * piece^4 / 128 <= 0.1 mm
        const double needed = std::ceil(std::fabs(turn) / maxPiece);
        if (!(needed <= 1000))
            fail(p.node, "LandXML: dairesel düşey kurp parabollerle yazılamayacak kadar uzun (istasyon " +
                             stationLabel(station) + ").");
        const int pieces = std::max(1, static_cast<int>(needed));
        for (int k = 0; k < pieces; ++k) {
            const double from = in + turn * k / pieces, to = in + turn * (k + 1) / pieces;
            const double middle = (from + to) / 2, reach = radius / std::cos((to - from) / 2);
            const double pviStation = centreStation + side * reach * std::sin(middle);
            const double pviElevation = centreElevation - side * reach * std::cos(middle);
            const double startStation = centreStation + side * radius * std::sin(from);
            const double endStation = centreStation + side * radius * std::sin(to);
            addUnsymmetric(out, pviStation, pviElevation, std::tan(from), std::tan(to), pviStation - startStation,
                           endStation - pviStation);
        }
    }

    Profile readProfile(const xmlNode* node) const {
        std::vector<ProfileEntry> entries;
        for (const xmlNode* p = node->children; p; p = p->next)
            if (ownElement(p) && !named(p, "Feature"))
                entries.push_back(profileEntry(p));
        // Two intersection points at one station make a vertical step, which has no grade: the
        // curves beside it are left out, and the user is told.
        const auto step = [&](std::size_t i) { return std::fabs(entries[i + 1].station - entries[i].station) < kStep; };
        const auto curved = [&](std::size_t i) { return entries[i].length > 0 && i > 0 && i + 1 < entries.size(); };
        for (std::size_t i = 0; i + 1 < entries.size(); ++i)
            if (step(i))
                m_warnings.push_back("İstasyon " + stationLabel(entries[i].station) +
                                     ": iki kırık noktası aynı istasyonda (düşey basamak, " +
                                     formatFixed(std::fabs(entries[i + 1].elevation - entries[i].elevation), 3) +
                                     " m); GSI dosyasında bu istasyonda iki kayıt var" +
                                     (curved(i) || curved(i + 1) ? ", yanındaki düşey kurp alınmadı" : "") + " (satır " +
                                     std::to_string(xmlGetLineNo(entries[i].node)) + ").");
        std::vector<SymmetricPoint> points;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const ProfileEntry& p = entries[i];
            if (!curved(i) || step(i - 1) || step(i)) {
                points.push_back({p.station, p.elevation, 0});
                continue;
            }
            const ProfileEntry& before = entries[i - 1];
            const ProfileEntry& after = entries[i + 1];
            const double in = (p.elevation - before.elevation) / (p.station - before.station);
            const double out = (after.elevation - p.elevation) / (after.station - p.station);
            if (p.kind == ProfileEntry::Kind::Unsymmetric)
                addUnsymmetric(points, p.station, p.elevation, in, out, p.lengthIn, p.lengthOut);
            else if (p.kind == ProfileEntry::Kind::Circle && std::atan(out) != std::atan(in))
                addCircle(points, p, in, out);
            else
                points.push_back({p.station, p.elevation, p.kind == ProfileEntry::Kind::Circle ? 0 : p.length});
        }
        return symmetricProfile(points);
    }

    // The model's profile: each curve's start, its intersection point and its end.
    static Profile symmetricProfile(const std::vector<SymmetricPoint>& pvis) {
        Profile profile;
        const auto add = [&](ProfilePointKind kind, double station, double elevation) {
            ProfilePoint point;
            point.kind = kind;
            point.station = numberText(station);
            point.elevation = numberText(elevation);
            point.curveLength = numberText(0);
            point.curveValue = numberText(0);
            profile.points.push_back(point);
            return &profile.points.back();
        };
        for (std::size_t i = 0; i < pvis.size(); ++i) {
            const SymmetricPoint& p = pvis[i];
            if (!(p.length > 0) || i == 0 || i + 1 == pvis.size()) {
                add(ProfilePointKind::Point, p.station, p.elevation);
                continue;
            }
            const SymmetricPoint& before = pvis[i - 1];
            const SymmetricPoint& after = pvis[i + 1];
            const double in = (p.elevation - before.elevation) / (p.station - before.station);
            const double out = (after.elevation - p.elevation) / (after.station - p.station);
            const double half = p.length / 2;
            add(ProfilePointKind::CurveStart, p.station - half, p.elevation - in * half);
            ProfilePoint* pvi = add(ProfilePointKind::Point, p.station, p.elevation);
            pvi->curveLength = numberText(p.length);
            pvi->curveValue = numberText(p.length / (out - in));
            add(ProfilePointKind::CurveEnd, p.station + half, p.elevation + out * half);
        }
        return profile;
    }

    double m_scale;
    double m_elevationScale;
    std::vector<std::string>& m_warnings;
    const std::map<std::string, std::string>& m_profiles;
    double m_station = 0;
    std::vector<HorizontalElement> m_elements;
};

} // namespace

namespace {

// Where a document's bytes come from: memory, or a file read as a stream.
struct XmlSource {
    std::string_view bytes;
    std::filesystem::path file; // read from here when not empty
};

// libxml2's error codes as the user reads them; libxml2's own texts are English.
std::string xmlErrorText(int code) {
    switch (code) {
    case XML_ERR_DOCUMENT_EMPTY: return "belge boş";
    case XML_ERR_DOCUMENT_START: return "belge bir XML öğesiyle başlamıyor";
    case XML_ERR_DOCUMENT_END: return "kök öğenin kapanışından sonra başka içerik var";
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_CHARREF: return "XML'de bulunamayacak bir karakter var";
    case XML_ERR_UNSUPPORTED_ENCODING:
    case XML_ERR_INVALID_ENCODING: return "kodlama okunamıyor ya da bildirilen kodlamaya uymayan baytlar var";
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY: return "tanımsız bir varlık (&...;) kullanılmış";
    case XML_ERR_ENTITY_LOOP: return "varlıklar birbirini döngüyle çağırıyor";
    case XML_ERR_LT_IN_ATTRIBUTE: return "bir öznitelik değerinde '<' var";
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
    case XML_ERR_ATTRIBUTE_NOT_FINISHED:
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE: return "bir öznitelik değeri tırnak içinde değil ya da kapanmamış";
    case XML_ERR_ATTRIBUTE_REDEFINED: return "bir öğede aynı öznitelik iki kez var";
    case XML_ERR_NAME_REQUIRED: return "bir öğe ya da öznitelik adı bekleniyordu";
    case XML_ERR_GT_REQUIRED: return "bir etiket '>' ile kapanmamış";
    case XML_ERR_TAG_NAME_MISMATCH: return "bir kapanış etiketi açılış etiketine uymuyor";
    case XML_ERR_TAG_NOT_FINISHED: return "belge bitmeden önce kapanmamış öğeler var";
    case XML_ERR_COMMENT_NOT_FINISHED: return "bir açıklama (<!-- -->) kapanmamış";
    case XML_ERR_CDATA_NOT_FINISHED: return "bir CDATA bölümü kapanmamış";
    case XML_ERR_PI_NOT_FINISHED: return "bir işleme talimatı (<? ?>) kapanmamış";
    case XML_ERR_RESERVED_XML_NAME: return "XML bildirimi belgenin başında değil";
    case XML_ERR_HYPHEN_IN_COMMENT: return "bir açıklamada '--' var";
    case XML_ERR_INTERNAL_ERROR: return "belge çok derin iç içe ya da ayrıştırıcının sınırlarını aşıyor";
    case XML_ERR_NO_MEMORY: return "bellek yetmedi";
    case XML_NS_ERR_UNDEFINED_NAMESPACE: return "tanımsız bir ad alanı öneki kullanılmış";
    default: return "XML kurallarına uymayan bir yer var (libxml2 hata kodu " + std::to_string(code) + ")";
    }
}

// An xmlTextReader over a source that stops at the first error, which it throws as Error with the
// line. Huge text nodes are allowed (a breakline of a terrain model may hold millions of numbers);
// what is not looked at is passed over without being kept.
class XmlStream {
public:
    explicit XmlStream(const XmlSource& source) {
        constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE;
        if (source.file.empty()) {
            if (source.bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
                throw Error("LandXML okunamadı: bellekteki belge 2 GB'tan büyük.");
            m_reader = xmlReaderForMemory(source.bytes.data(), static_cast<int>(source.bytes.size()), nullptr,
                                          nullptr, kOptions);
        } else {
            m_fd = openInputFile(source.file);
            m_reader = xmlReaderForFd(m_fd, nullptr, nullptr, kOptions);
        }
        if (!m_reader) {
            close();
            throw Error("LandXML okunamadı: bellek yetmedi.");
        }
        xmlTextReaderSetStructuredErrorHandler(
            m_reader, [](void* self, auto error) { static_cast<XmlStream*>(self)->remember(error); }, this);
    }
    ~XmlStream() {
        xmlFreeTextReader(m_reader);
        close();
    }
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    xmlTextReaderPtr reader() const { return m_reader; }

    // True while there is more to read; throws for an error.
    bool advance(int status) {
        if (status >= 0 && m_message.empty())
            return status == 1;
        Error e("LandXML okunamadı: " + (m_message.empty() ? std::string("bozuk XML") : m_message) + ".");
        if (m_line > 0)
            e.setLine(m_line);
        throw e;
    }

private:
    template <typename ErrorPointer>
    void remember(ErrorPointer error) {
        if (m_message.empty() && error && error->level >= XML_ERR_ERROR) {
            m_message = xmlErrorText(error->code);
            m_line = error->line > 0 ? static_cast<std::size_t>(error->line) : 0;
        }
    }

    void close() {
        if (m_fd >= 0)
            closeInputFile(m_fd);
        m_fd = -1;
    }

    xmlTextReaderPtr m_reader = nullptr;
    int m_fd = -1;
    std::string m_message;
    std::size_t m_line = 0;
};

// Only what the reader looks at is kept; libxml2 prints nothing.
void setUpLibxml() {
    static const bool kLoaderSet = [] {
        xmlSetExternalEntityLoader(refuseExternalEntity);
        registerTurkishEncoding();
        return true;
    }();
    (void)kLoaderSet;
    xmlSetGenericErrorFunc(nullptr, quiet); // per thread in libxml2
}

// The source of a file: a pipe from the bytes kept when it was read, a regular file as a stream.
// Throws Error for a file that cannot be read or is over the limit.
XmlSource fileSource(const std::filesystem::path& file, std::string& pipeBytes) {
    if (isPipedInput(file)) {
        pipeBytes = readInputFile(file, kLandXmlLimit);
        return {pipeBytes, {}};
    }
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (std::filesystem::is_regular_file(status)) {
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (!error && size > kLandXmlLimit)
            throw Error("Dosya çok büyük; bir LandXML dosyası en çok " + sizeText(kLandXmlLimit) + " olabilir.");
        if (!error && size == 0)
            throw Error("Dosya boş.");
        return {{}, file};
    }
    readInputFile(file, kLandXmlLimit); // says what the file is instead
    return {{}, file};
}

} // namespace

bool isLandXmlFile(const std::filesystem::path& path) {
    try {
        setUpLibxml();
        // Only the beginning is read: a file over the limit is still told, and refused when it is read.
        std::string pipeBytes;
        XmlSource source{{}, path};
        if (isPipedInput(path)) {
            pipeBytes = readInputFile(path, kPipedInputLimit);
            source = {pipeBytes, {}};
        } else if (std::error_code error; !std::filesystem::is_regular_file(path, error)) {
            return false;
        }
        // A fault after the first element is the reading's to report, not the recognising's.
        XmlStream stream(source);
        while (xmlTextReaderRead(stream.reader()) == 1)
            if (xmlTextReaderNodeType(stream.reader()) == XML_READER_TYPE_ELEMENT) {
                const xmlChar* name = xmlTextReaderConstLocalName(stream.reader());
                return name && xmlStrcmp(name, reinterpret_cast<const xmlChar*>("LandXML")) == 0;
            }
    } catch (const Error&) {
    }
    return false;
}

namespace {

// The root's child elements one at a time, each built as a tree only while it is looked at: a design
// with a large surface beside its alignments needs memory for the alignments alone. Malformed XML
// anywhere in the file, also after the last element looked at, throws Error with its line.
class TopLevelElements {
public:
    explicit TopLevelElements(const XmlSource& source) : m_stream(source) {}

    // The root element, with its attributes and namespace; nullptr for a document without one.
    const xmlNode* root() {
        while (m_stream.advance(xmlTextReaderRead(reader())))
            if (xmlTextReaderNodeType(reader()) == XML_READER_TYPE_ELEMENT) {
                m_root = xmlTextReaderCurrentNode(reader());
                m_skip = false;
                return m_root;
            }
        return nullptr;
    }

    // The root's next child element, its name and attributes only; nullptr after the last one, once
    // the rest of the file has been read.
    const xmlNode* next() {
        while (m_stream.advance(m_skip ? xmlTextReaderNext(reader()) : xmlTextReaderRead(reader()))) {
            m_skip = false;
            if (xmlTextReaderNodeType(reader()) == XML_READER_TYPE_ELEMENT && xmlTextReaderDepth(reader()) == 1) {
                m_skip = true;
                return xmlTextReaderCurrentNode(reader());
            }
        }
        return nullptr;
    }

    // The element next() returned last, with everything in it.
    const xmlNode* whole() {
        const xmlNode* node = xmlTextReaderExpand(reader());
        if (!node)
            m_stream.advance(-1);
        return node;
    }

private:
    xmlTextReaderPtr reader() const { return m_stream.reader(); }

    XmlStream m_stream;
    const xmlNode* m_root = nullptr;
    bool m_skip = false; // the element last returned: its subtree is passed over, not walked
};

// Metres per length and per elevation unit of the first Units in the file (metres when there is none).
void readUnits(const XmlSource& source, LandXmlDesign& design) {
    design.linearUnit = "meter";
    TopLevelElements elements(source);
    if (!elements.root())
        return;
    const xmlNode* units = nullptr;
    while (!units) {
        const xmlNode* element = elements.next();
        if (!element)
            return;
        if (!named(element, "Units"))
            continue;
        const xmlNode* all = elements.whole();
        units = child(all, "Metric") ? child(all, "Metric") : child(all, "Imperial");
        if (!units)
            return;
    }
    design.linearUnit = attribute(units, "linearUnit").value_or("meter");
    design.metresPerUnit = metresPer(design.linearUnit, units);
    // A file that declares no elevation unit gives heights in its length unit.
    const auto elevation = attribute(units, "elevationUnit");
    design.metresPerElevationUnit = elevation ? metresPer(*elevation, units) : design.metresPerUnit;
}

// The design of a source; see readLandXml.
LandXmlDesign readDesign(const XmlSource& source, const std::function<bool(const std::string&)>& wanted,
                         const std::map<std::string, std::string>& profiles) {
    setUpLibxml();
    // The units first: the schema lets them follow the alignments.
    LandXmlDesign design;
    readUnits(source, design);
    TopLevelElements elements(source);
    const xmlNode* root = elements.root();
    if (!named(root, "LandXML"))
        fail(root, "Bu bir LandXML dosyası değil: kök öğe " +
                       std::string(root ? reinterpret_cast<const char*>(root->name) : "yok") + ".");
    const std::size_t rootLine = static_cast<std::size_t>(xmlGetLineNo(root));
    while (const xmlNode* element = elements.next()) {
        if (!named(element, "Alignments"))
            continue;
        for (const xmlNode* alignment : children(elements.whole(), "Alignment")) {
            const std::string name = attribute(alignment, "name").value_or("");
            design.names.push_back(name);
            if (wanted && !wanted(name))
                continue;
            AlignmentReader reader(design.metresPerUnit, design.metresPerElevationUnit, design.warnings, profiles);
            const std::size_t warned = design.warnings.size();
            design.alignments.push_back(reader.read(alignment));
            design.alignmentNames.push_back(name);
            for (std::size_t i = warned; i < design.warnings.size(); ++i)
                design.warnings[i] = "Eksen " + name + ": " + design.warnings[i];
            if (cp1254ToUtf8(design.alignments.back().name) != name)
                design.warnings.push_back("'" + name + "' ekseninin adı Windows-1254'te yazılamıyor; belgeye '" +
                                          cp1254ToUtf8(design.alignments.back().name) + "' olarak yazılır (satır " +
                                          std::to_string(xmlGetLineNo(alignment)) + ").");
        }
    }
    if (design.names.empty()) {
        Error error("LandXML dosyasında eksen (Alignment) yok.");
        error.setLine(rootLine);
        throw error;
    }
    return design;
}

} // namespace

bool namesAlignment(const std::string& given, const std::string& name) {
    return given == name || given == cp1254ToUtf8(utf8ToCp1254(name));
}

LandXmlDesign readLandXml(const std::string& bytes, const std::function<bool(const std::string&)>& wanted,
                          const std::map<std::string, std::string>& profiles) {
    return readDesign({bytes, {}}, wanted, profiles);
}

LandXmlDesign readLandXmlFile(const std::filesystem::path& file, const std::function<bool(const std::string&)>& wanted,
                              const std::map<std::string, std::string>& profiles) {
    return inFile(file, [&] {
        std::string pipeBytes;
        return readDesign(fileSource(file, pipeBytes), wanted, profiles);
    });
}

} // namespace velkor
