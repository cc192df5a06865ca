#include "drawing/TerrainReader.h"

#include "common/Numbers.h"
#include "drawing/CoordinateText.h"
#include "drawing/FlatIndex.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

namespace velkor {

namespace {

constexpr std::uint8_t kPoint = 1;
constexpr std::uint8_t kTriangle = 12;
// Point part: 23 bytes, nothing read from it. Triangle part: vertex 2 and vertex 3, each two doubles
// and a single, then 8 bytes not read.
constexpr std::int64_t kPointPart = 23;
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

// Twice the rounded thousandths, plus one for a minus sign ("-0.000" differs from "0.000").
std::optional<std::uint64_t> roundedPart(double value) {
    const auto thousandths = scaledRounded(value, 3);
    if (!thousandths || *thousandths >= (1ull << 62))
        return std::nullopt;
    return (*thousandths << 1) | (value < 0 ? 1 : 0);
}

// The first point number of each coordinate text.
class FirstPointIndex {
public:
    explicit FirstPointIndex(std::size_t expected) : m_rounded(expected) {}

    void add(double first, double second, double elevation, std::uint32_t number) {
        if (const auto key = roundedKey(first, second, elevation))
            m_rounded.tryAdd(*key, number);
        else
            m_texts.emplace(coordinateText(first, second, elevation), number);
    }

    std::uint32_t find(double first, double second, double elevation) const {
        if (const auto key = roundedKey(first, second, elevation))
            return m_rounded.find(*key);
        const auto it = m_texts.find(coordinateText(first, second, elevation));
        return it == m_texts.end() ? 0 : it->second;
    }

private:
    static std::optional<RoundedKey> roundedKey(double first, double second, double elevation) {
        const auto a = roundedPart(first);
        const auto b = roundedPart(second);
        const auto c = roundedPart(elevation);
        if (!a || !b || !c)
            return std::nullopt;
        return RoundedKey{*a, *b, *c};
    }

    FlatIndex<RoundedKey, RoundedKeyHash> m_rounded;
    std::unordered_map<std::string, std::uint32_t> m_texts;
};

// A corner met before any point with its text: decided once the whole drawing is read.
struct OpenCorner {
    std::size_t face;
    int corner;
    double first;
    double second;
    float elevation;
};

} // namespace

TerrainModel readTerrainModel(NczStream& stream, const TerrainProgress& progress) {
    TerrainModel model;
    const std::size_t room = std::min<std::uint64_t>(kListRoom, stream.size() / kSmallestEntity);
    model.points.reserve(room);
    model.faces.reserve(room);
    FirstPointIndex firstPoint(room);
    std::vector<OpenCorner> openCorners;

    NczHeader header;
    readHeader(stream, header);
    std::uint64_t nextReport = 0;
    const EntityHandler handler = [&](NczStream& s, const EntityRecord& record,
                                      const NczHeader&) -> std::optional<std::int64_t> {
        if (progress.reading && static_cast<std::uint64_t>(s.position()) >= nextReport) {
            progress.reading(static_cast<std::uint64_t>(s.position()), s.size());
            nextReport = static_cast<std::uint64_t>(s.position()) + kProgressStep;
        }
        if (record.kind == kPoint) {
            if (!readBlock(s, kPointPart))
                return std::nullopt;
            model.points.push_back({record.first, record.second, record.elevation});
            firstPoint.add(record.first, record.second, record.elevation,
                           static_cast<std::uint32_t>(model.points.size()));
            return kPointPart;
        }
        if (record.kind == kTriangle) {
            const auto part = readBlock(s, kTrianglePart);
            if (!part)
                return std::nullopt;
            const TerrainPoint corners[3] = {{record.first, record.second, record.elevation},
                                             {doubleAt(*part, 0), doubleAt(*part, 8), singleAt(*part, 16)},
                                             {doubleAt(*part, 20), doubleAt(*part, 28), singleAt(*part, 36)}};
            std::array<std::uint32_t, 3> numbers{};
            for (int c = 0; c < 3; ++c) {
                // A point read later has a higher number, so a corner that matches already is decided.
                numbers[c] = firstPoint.find(corners[c].first, corners[c].second, corners[c].elevation);
                if (numbers[c] == 0)
                    openCorners.push_back(
                        {model.faces.size(), c, corners[c].first, corners[c].second, corners[c].elevation});
            }
            model.faces.push_back(numbers);
            return kTrianglePart;
        }
        return 0;
    };
    walkEntities(stream, header, handler);
    if (progress.reading)
        progress.reading(stream.size(), stream.size());

    // The matching percentage counts the triangles; corners still open take the first point of their
    // text now that every point is known, or stay 0.
    const std::size_t n = model.faces.size();
    std::size_t open = 0;
    std::int64_t shown = -1;
    for (std::size_t b = 0; b < n; ++b) {
        if (progress.matching) {
            const std::int64_t percent = roundHalfEven(static_cast<double>(b) * 100 / static_cast<double>(n));
            if (percent != shown)
                progress.matching(static_cast<int>(percent));
            shown = percent;
        }
        for (; open < openCorners.size() && openCorners[open].face == b; ++open) {
            const OpenCorner& c = openCorners[open];
            model.faces[b][c.corner] = firstPoint.find(c.first, c.second, c.elevation);
        }
    }
    return model;
}

std::size_t facesWithoutPoints(const TerrainModel& model) {
    return static_cast<std::size_t>(std::count_if(model.faces.begin(), model.faces.end(), [](const auto& face) {
        return face[0] == 0 || face[1] == 0 || face[2] == 0;
    }));
}

TerrainModel readTerrainModel(std::span<const unsigned char> bytes, const TerrainProgress& progress) {
    NczStream stream(bytes);
    return readTerrainModel(stream, progress);
}

} // namespace velkor
