#include "drawing/TerrainReader.h"

#include "common/Numbers.h"
#include "drawing/CoordinateText.h"
#include "drawing/FlatIndex.h"
#include "drawing/MappedFile.h"
#include "drawing/NczStream.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <string_view>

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

// The LBN line of each point by the bits of its values. In a TIN every point comes back as the corner of
// several triangles, and equal values give equal texts, so a corner equal to a point reuses its text.
class PointTexts {
public:
    explicit PointTexts(const std::vector<std::string>& lines) : m_lines(lines) {}

    void add(const EntityRecord& point, std::size_t line) {
        m_lineOf.tryAdd(keyOf(point.first, point.second, point.elevation), static_cast<std::uint32_t>(line + 1));
    }

    void appendText(std::string& text, double first, double second, float elevation) const {
        const std::uint32_t line = m_lineOf.find(keyOf(first, second, elevation));
        text += line == 0 ? coordinateText(first, second, elevation) : m_lines[line - 1];
    }

private:
    struct Key {
        std::uint64_t first;
        std::uint64_t second;
        std::uint32_t elevation;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::uint64_t h = k.first * 0x9E3779B97F4A7C15ull;
            h = (h ^ (h >> 29) ^ k.second) * 0xBF58476D1CE4E5B9ull;
            h = (h ^ (h >> 32) ^ k.elevation) * 0x94D049BB133111EBull;
            return static_cast<std::size_t>(h ^ (h >> 31));
        }
    };
    static Key keyOf(double first, double second, float elevation) {
        return {std::bit_cast<std::uint64_t>(first), std::bit_cast<std::uint64_t>(second),
                std::bit_cast<std::uint32_t>(elevation)};
    }

    const std::vector<std::string>& m_lines;
    FlatIndex<Key, KeyHash> m_lineOf;
};

std::string faceLine(const std::array<std::uint32_t, 3>& numbers) {
    char buffer[3 * 11];
    char* end = buffer;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            *end++ = ' ';
        end = std::to_chars(end, buffer + sizeof buffer, numbers[i]).ptr;
    }
    return std::string(buffer, end);
}

} // namespace

TerrainModel readTerrainDrawing(std::span<const unsigned char> bytes, const ReadProgress& readProgress) {
    TerrainModel model;
    const std::size_t room = std::min<std::size_t>(kListRoom, bytes.size() / kSmallestEntity);
    model.LBN.reserve(room);
    model.LBU.reserve(room);

    NczStream stream(bytes);
    NczHeader header;
    readHeader(stream, header);
    PointTexts pointTexts(model.LBN);
    std::uint64_t nextReport = 0;
    const EntityHandler handler = [&](NczStream& s, const EntityRecord& record,
                                      const NczHeader&) -> std::optional<std::int64_t> {
        if (readProgress && static_cast<std::uint64_t>(s.position()) >= nextReport) {
            readProgress(static_cast<std::uint64_t>(s.position()), s.size());
            nextReport = static_cast<std::uint64_t>(s.position()) + kProgressStep;
        }
        if (record.kind == kPoint) {
            if (!readBlock(s, kPointPart))
                return std::nullopt;
            model.LBN.push_back(coordinateText(record.first, record.second, record.elevation));
            pointTexts.add(record, model.LBN.size() - 1);
            return kPointPart;
        }
        if (record.kind == kTriangle) {
            const auto part = readBlock(s, kTrianglePart);
            if (!part)
                return std::nullopt;
            std::string corners;
            corners.reserve(3 * 34);
            pointTexts.appendText(corners, record.first, record.second, record.elevation);
            pointTexts.appendText(corners, doubleAt(*part, 0), doubleAt(*part, 8), singleAt(*part, 16));
            pointTexts.appendText(corners, doubleAt(*part, 20), doubleAt(*part, 28), singleAt(*part, 36));
            model.LBU.push_back(std::move(corners));
            return kTrianglePart;
        }
        return 0;
    };
    walkEntities(stream, header, handler);
    if (readProgress)
        readProgress(bytes.size(), bytes.size());
    return model;
}

void matchTriangleCorners(TerrainModel& model, const MatchProgress& matchProgress) {
    // Point number (1 + index) of the first LBN line of each text; later equal lines do not replace it.
    FlatIndex<std::string_view, std::hash<std::string_view>> firstLine(model.LBN.size());
    for (std::size_t i = 0; i < model.LBN.size(); ++i)
        firstLine.tryAdd(model.LBN[i], static_cast<std::uint32_t>(i + 1));

    model.LBE.clear();
    model.LBE.reserve(model.LBU.size());
    const std::size_t n = model.LBU.size();
    std::int64_t shown = -1;
    for (std::size_t b = 0; b < n; ++b) {
        if (matchProgress) {
            const std::int64_t percent = roundHalfEven(static_cast<double>(b) * 100 / static_cast<double>(n));
            if (percent != shown)
                matchProgress(static_cast<int>(percent));
            shown = percent;
        }
        // Each corner is the text up to and including its comma, the form of an LBN line.
        const std::string_view line = model.LBU[b];
        std::array<std::uint32_t, 3> numbers{};
        std::size_t start = 0;
        for (auto& number : numbers) {
            const auto comma = line.find(',', start);
            if (comma == std::string_view::npos)
                break;
            number = firstLine.find(line.substr(start, comma + 1 - start));
            start = comma + 1;
        }
        model.LBE.push_back(faceLine(numbers));
    }
}

TerrainModel readTerrainModel(const std::filesystem::path& path, const MatchProgress& matchProgress,
                              const ReadProgress& readProgress) {
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error))
        return {};
    TerrainModel model;
    {
        const MappedFile file(path);
        model = readTerrainDrawing(file.bytes(), readProgress);
    }
    matchTriangleCorners(model, matchProgress);
    return model;
}

} // namespace velkor
