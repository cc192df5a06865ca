#include "formats/netcad/TerrainReader.h"

#include "text/Numbers.h"
#include "formats/netcad/CoordinateText.h"
#include "formats/netcad/FlatIndex.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <optional>
#include <string>
#include <unordered_map>

namespace velkor {

namespace {

constexpr std::uint8_t kTriangle = 12;
// Triangle part: vertex 2 and vertex 3, each two doubles and a single, then 8 bytes not read.
constexpr std::int64_t kTrianglePart = 48;
constexpr std::uint64_t kProgressStep = 16u << 20;

// Smallest entity record: head, common and attribute parts, point part.
constexpr std::uint64_t kSmallestEntity = 5 + 81 + kPointPart;
constexpr std::size_t kListRoom = 1000000;

// Two vertices have the same coordinate text exactly when their three numbers, rounded to three
// decimals as the text writes them, are equal with their signs (the numbers of a text can always be
// told apart, each having three decimals). So the key is the rounded numbers; numbers too large for
// that (or not finite) are keyed by the text itself.
struct RoundedKey {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::uint64_t elevation = 0;
    bool operator==(const RoundedKey&) const = default;
};

struct RoundedKeyHash {
    std::size_t operator()(const RoundedKey& k) const {
        std::uint64_t h = k.first * 0x9E3779B97F4A7C15ull;
        h = (h ^ (h >> 29) ^ k.second) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 32) ^ k.elevation) * 0x94D049BB133111EBull;
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};

// Twice the rounded thousandths, plus one for a minus sign ("-0.000" differs from "0.000"). Most
// values are far from a half at the fourth decimal and take the quick way here.
std::optional<std::uint64_t> roundedPart(double value) {
    const double scaled = std::fabs(value) * 1000.0;
    if (scaled < 0x1p52) {
        const auto whole = static_cast<std::int64_t>(scaled);
        const double fraction = scaled - static_cast<double>(whole);
        if (std::fabs(fraction - 0.5) > scaled * 0x1p-50 + 0x1p-60)
            return (static_cast<std::uint64_t>(whole + (fraction > 0.5 ? 1 : 0)) << 1) | (value < 0 ? 1 : 0);
    }
    const auto thousandths = scaledRounded(value, 3);
    if (!thousandths || *thousandths >= (1ull << 62))
        return std::nullopt;
    return (*thousandths << 1) | (value < 0 ? 1 : 0);
}

// The rounded key of a vertex, or nothing when a number is too large or not finite.
std::optional<RoundedKey> roundedKey(double y, double x, double elevation) {
    const auto a = roundedPart(y);
    const auto b = roundedPart(x);
    const auto c = roundedPart(elevation);
    if (!a || !b || !c)
        return std::nullopt;
    return RoundedKey{*a, *b, *c};
}

// Builds the model as the drawing is walked: points keyed by their text, each triangle corner given
// the first point of its text.
//
// The index is far larger than the processor's caches and is reached at random, so its work waits a
// few steps in a queue while the memory it needs is fetched. The queue keeps the order, so every
// corner still gets the first point of its text known at that moment. A corner's point is also found
// again and again by the triangles around it, mostly with the very same values: recent finds are
// kept by the bits of the values in a small table that stays in cache. Only found points go there,
// as a key's first point never changes once it is known.
class TerrainBuilder {
public:
    explicit TerrainBuilder(std::size_t expected) : m_index(expected) {
        m_model.points.reserve(expected);
        m_model.faces.reserve(expected);
    }

    void addPoint(double y, double x, float elevation) {
        m_model.points.push_back({y, x, elevation});
        const auto number = static_cast<std::uint32_t>(m_model.points.size());
        if (const auto key = roundedKey(y, x, elevation))
            enqueue({*key, {}, number, 0, 0, false});
        else
            m_texts.emplace(coordinateText(y, x, elevation), number);
    }

    void addTriangle(const std::array<TerrainPoint, 3>& corners) {
        const std::size_t face = m_model.faces.size();
        m_model.faces.push_back({});
        for (int c = 0; c < 3; ++c) {
            const TerrainPoint& v = corners[c];
            const RoundedKey bits{std::bit_cast<std::uint64_t>(v.y), std::bit_cast<std::uint64_t>(v.x),
                                  std::bit_cast<std::uint32_t>(v.elevation)};
            const Recent& recent = m_recent[RoundedKeyHash{}(bits) & (kRecent - 1)];
            if (recent.number != 0 && recent.bits == bits) {
                m_model.faces[face][c] = recent.number;
            } else if (const auto key = roundedKey(v.y, v.x, v.elevation)) {
                enqueue({*key, bits, 0, face, c, true});
            } else {
                const auto it = m_texts.find(coordinateText(v.y, v.x, v.elevation));
                found(face, c, bits, it == m_texts.end() ? 0 : it->second);
            }
        }
    }

    // The model once the drawing is read; corners still without a point try again, now that every
    // point is known. `matching` gets the percentage of triangles done.
    TerrainModel finish(const std::function<void(int)>& matching) {
        while (m_queued > 0)
            run();
        // Corners keyed by their text were decided at once, the others through the queue.
        std::stable_sort(m_open.begin(), m_open.end(),
                         [](const OpenCorner& a, const OpenCorner& b) { return a.face < b.face; });
        const std::size_t n = m_model.faces.size();
        std::size_t open = 0;
        std::int64_t shown = -1;
        for (std::size_t b = 0; b < n; ++b) {
            if (matching) {
                const std::int64_t percent = roundHalfEven(static_cast<double>(b) * 100 / static_cast<double>(n));
                if (percent != shown)
                    matching(static_cast<int>(percent));
                shown = percent;
            }
            for (; open < m_open.size() && m_open[open].face == b; ++open) {
                const OpenCorner& c = m_open[open];
                m_model.faces[b][c.corner] = c.key ? m_index.find(*c.key) : textNumber(c);
            }
        }
        return std::move(m_model);
    }

private:
    // A corner met before any point with its text: decided once the whole drawing is read.
    struct OpenCorner {
        std::size_t face;
        int corner;
        std::optional<RoundedKey> key;
        TerrainPoint values; // when there is no key
    };

    struct Operation {
        RoundedKey key;
        RoundedKey bits;      // finds: the corner's values as they are
        std::uint32_t number; // adds: the point's number
        std::size_t face;     // finds: where the answer goes
        int corner;
        bool find;
        std::size_t hash = 0;
    };

    static constexpr std::size_t kQueue = 16;
    static constexpr std::size_t kRecent = 1 << 14;
    struct Recent {
        RoundedKey bits;
        std::uint32_t number = 0;
    };

    void enqueue(Operation operation) {
        if (m_queued == kQueue)
            run();
        operation.hash = RoundedKeyHash{}(operation.key);
        m_index.prefetch(operation.hash);
        m_queue[(m_first + m_queued) % kQueue] = operation;
        ++m_queued;
    }

    // Carries out the oldest operation.
    void run() {
        const Operation& op = m_queue[m_first];
        if (op.find)
            found(op.face, op.corner, op.bits, m_index.find(op.key, op.hash), op.key);
        else
            m_index.tryAdd(op.key, op.number, op.hash);
        m_first = (m_first + 1) % kQueue;
        --m_queued;
    }

    void found(std::size_t face, int corner, const RoundedKey& bits, std::uint32_t number,
               std::optional<RoundedKey> key = std::nullopt) {
        m_model.faces[face][corner] = number;
        if (number != 0) {
            m_recent[RoundedKeyHash{}(bits) & (kRecent - 1)] = {bits, number};
            return;
        }
        // The values, for a corner without a key, are those the bits hold.
        m_open.push_back({face, corner, key,
                          {std::bit_cast<double>(bits.first), std::bit_cast<double>(bits.second),
                           std::bit_cast<float>(static_cast<std::uint32_t>(bits.elevation))}});
    }

    std::uint32_t textNumber(const OpenCorner& c) const {
        const auto it = m_texts.find(coordinateText(c.values.y, c.values.x, c.values.elevation));
        return it == m_texts.end() ? 0 : it->second;
    }

    TerrainModel m_model;
    FlatIndex<RoundedKey, RoundedKeyHash> m_index;
    std::unordered_map<std::string, std::uint32_t> m_texts; // keys of numbers too large or not finite
    std::vector<Recent> m_recent = std::vector<Recent>(kRecent);
    std::array<Operation, kQueue> m_queue{};
    std::size_t m_first = 0;
    std::size_t m_queued = 0;
    std::vector<OpenCorner> m_open;
};

} // namespace

TerrainDrawing readTerrainDrawing(NczStream& stream, const TerrainProgress& progress) {
    TerrainBuilder builder(std::min<std::uint64_t>(kListRoom, stream.size() / kSmallestEntity));
    NczHeader header;
    readHeader(stream, header);
    std::uint64_t nextReport = 0;
    const EntityHandler handler = [&](NczStream& s, const EntityRecord& record,
                                      const NczHeader&) -> std::optional<std::int64_t> {
        if (progress.reading && static_cast<std::uint64_t>(s.position()) >= nextReport) {
            progress.reading(static_cast<std::uint64_t>(s.position()), s.size());
            nextReport = static_cast<std::uint64_t>(s.position()) + kProgressStep;
        }
        if (record.kind == kPointKind) {
            if (!readBlock(s, kPointPart))
                return std::nullopt;
            builder.addPoint(record.y, record.x, record.elevation);
            return kPointPart;
        }
        if (record.kind == kTriangle) {
            const auto part = readBlock(s, kTrianglePart);
            if (!part)
                return std::nullopt;
            builder.addTriangle({TerrainPoint{record.y, record.x, record.elevation},
                                 TerrainPoint{doubleAt(*part, 0), doubleAt(*part, 8), singleAt(*part, 16)},
                                 TerrainPoint{doubleAt(*part, 20), doubleAt(*part, 28), singleAt(*part, 36)}});
            return kTrianglePart;
        }
        return 0;
    };
    const WalkEnd end = walkEntities(stream, header, handler);
    if (progress.reading)
        progress.reading(stream.size(), stream.size());
    return {builder.finish(progress.matching), end};
}

TerrainDrawing readTerrainDrawing(std::span<const unsigned char> bytes, const TerrainProgress& progress) {
    NczStream stream(bytes);
    return readTerrainDrawing(stream, progress);
}

} // namespace velkor
