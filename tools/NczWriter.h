#pragma once

// Builds NetCAD drawings byte by byte: header record, layer table, then the entity stream. Used by
// the tests, the benchmark and the fuzzer's seed corpus.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace velkor::test {

struct Vertex {
    double y = 0; // easting
    double x = 0; // northing
    double elevation = 0;
};

class NczWriter {
public:
    static constexpr std::size_t kHeaderBody = 120;
    static constexpr std::size_t kLayerTableBody = 7437;
    static constexpr std::int32_t kLayerTableOffset = 5 + kHeaderBody;
    static constexpr std::int32_t kEntityOffset = kLayerTableOffset + 5 + kLayerTableBody;

    // Header fields; unless set they point at the layer table and the entity stream that bytes() lays out.
    std::uint8_t headerType = 1;
    std::size_t headerBodySize = kHeaderBody;
    std::optional<std::int32_t> layerTableOffset;
    std::optional<std::int32_t> entityOffset;
    // Without a layer table the drawing is 7442 bytes shorter and every layer name is empty.
    bool withLayerTable = true;

    NczWriter() : m_layerTable(kLayerTableBody, '\0') {}

    // A drawing without a layer table: LayerTableOffset -1, entities right after the header.
    static NczWriter withoutLayerTable() {
        NczWriter writer;
        writer.withLayerTable = false;
        writer.layerTableOffset = -1;
        return writer;
    }

    // Layer L's name: length byte at body offset 17 + 29 L, the characters after it. `lengthByte`
    // may claim more characters than are written.
    NczWriter& layer(std::uint8_t index, const std::string& name, std::optional<std::uint8_t> lengthByte = {}) {
        const std::size_t at = 17 + 29 * std::size_t{index};
        m_layerTable[at] = static_cast<char>(lengthByte.value_or(static_cast<std::uint8_t>(name.size())));
        m_layerTable.replace(at + 1, std::min(name.size(), m_layerTable.size() - at - 1), name);
        return *this;
    }

    NczWriter& point(Vertex v, std::uint8_t layer = 0, std::uint8_t type = 21) {
        return entity(1, v, layer, std::string(23, '\0'), type);
    }

    NczWriter& triangle(Vertex a, Vertex b, Vertex c, std::uint8_t layer = 0, std::uint8_t type = 21) {
        std::string part;
        for (const Vertex& v : {b, c}) {
            append(part, v.y);
            append(part, v.x);
            append(part, static_cast<float>(v.elevation));
        }
        part.append(8, '\0');
        return entity(12, a, layer, part, type);
    }

    // A polyline part and its vertices (stored northing first).
    static std::string polylinePart(const std::string& label, const std::vector<Vertex>& vertices, bool closed,
                                    std::optional<std::uint8_t> labelLength = {}) {
        std::string part(27, '\0');
        part[0] = static_cast<char>(labelLength.value_or(static_cast<std::uint8_t>(label.size())));
        part.replace(1, std::min<std::size_t>(label.size(), 26), label.substr(0, 26));
        if (closed)
            part[15] = static_cast<char>(part[15] | 1);
        for (const Vertex& v : vertices) {
            append(part, v.x);
            append(part, v.y);
            append(part, v.elevation);
        }
        return part;
    }

    NczWriter& polyline(const std::string& label, const std::vector<Vertex>& vertices, bool closed = false,
                        std::uint8_t layer = 0, std::uint8_t type = 21) {
        return entity(7, Vertex{}, layer, polylinePart(label, vertices, closed), type);
    }

    // An entity record of any kind: common part, attribute part, a zero extension part for type 22,
    // then `kindPart`. The head's length is the body size unless given.
    NczWriter& entity(std::uint8_t kind, Vertex reference, std::uint8_t layer, const std::string& kindPart,
                      std::uint8_t type = 21, std::optional<std::int32_t> length = {}) {
        std::string body(3, '\0');
        body[1] = static_cast<char>(kind);
        body[2] = static_cast<char>(layer);
        append(body, reference.y);
        append(body, reference.x);
        append(body, static_cast<float>(reference.elevation));
        body.append(58, '\0');
        if (type == 22)
            body.append(28, '\0');
        body += kindPart;
        return record(type, body, length);
    }

    // Any record: head (type, length) and body.
    NczWriter& record(std::uint8_t type, const std::string& body, std::optional<std::int32_t> length = {}) {
        m_entities += static_cast<char>(type);
        append(m_entities, length.value_or(static_cast<std::int32_t>(body.size())));
        m_entities += body;
        return *this;
    }

    NczWriter& sectionStart() { return record(15, std::string(4, 'x')); }
    // The body bytes of a section end are not skipped by readers; give none unless testing that.
    NczWriter& sectionEnd() { return record(16, "", 0); }

    // Bytes added as they are (a cut record, stray bytes).
    NczWriter& raw(const std::string& bytes) {
        m_entities += bytes;
        return *this;
    }

    std::string bytes() const {
        const auto table = static_cast<std::int32_t>(5 + headerBodySize);
        const auto entities = static_cast<std::int32_t>(table + (withLayerTable ? 5 + kLayerTableBody : 0));
        const std::int32_t tableField = layerTableOffset.value_or(table);
        const std::int32_t entityField = entityOffset.value_or(entities);
        std::string header(headerBodySize, '\0');
        std::memcpy(header.data() + 8, &tableField, 4);
        std::memcpy(header.data() + 40, &entityField, 4);
        std::string bytes;
        bytes.reserve(entities + m_entities.size());
        bytes += static_cast<char>(headerType);
        append(bytes, static_cast<std::int32_t>(header.size()));
        bytes += header;
        if (withLayerTable) {
            bytes += '\x06';
            append(bytes, static_cast<std::int32_t>(m_layerTable.size()));
            bytes += m_layerTable;
        }
        bytes += m_entities;
        return bytes;
    }

    // The entity records added so far, without header and layer table (for drawings written in parts).
    const std::string& entityBytes() const { return m_entities; }
    void clearEntities() { m_entities.clear(); }

    template <typename T> static void append(std::string& bytes, T value) {
        char raw[sizeof value];
        std::memcpy(raw, &value, sizeof value);
        bytes.append(raw, sizeof value);
    }

private:
    std::string m_layerTable;
    std::string m_entities;
};

inline std::vector<unsigned char> asBytes(const std::string& text) { return {text.begin(), text.end()}; }

} // namespace velkor::test
