#include "drawing/TerrainReader.h"

#include "common/Numbers.h"
#include "drawing/CoordinateText.h"
#include "drawing/MappedFile.h"
#include "drawing/NczStream.h"

#include <algorithm>
#include <charconv>
#include <string_view>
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

std::string FaceLine(const std::array<std::uint32_t, 3>& numbers) {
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

TerrainModel ReadTerrainDrawing(std::span<const unsigned char> bytes, const ReadProgress& readProgress) {
    TerrainModel model;
    const std::size_t room = std::min<std::size_t>(kListRoom, bytes.size() / kSmallestEntity);
    model.LBN.reserve(room);
    model.LBU.reserve(room);

    NczStream stream(bytes);
    NczHeader header;
    ReadHeader(stream, header);
    std::uint64_t nextReport = 0;
    const EntityHandler handler = [&](NczStream& s, const EntityRecord& record,
                                      const NczHeader&) -> std::optional<std::int64_t> {
        if (readProgress && static_cast<std::uint64_t>(s.Position()) >= nextReport) {
            readProgress(static_cast<std::uint64_t>(s.Position()), s.Size());
            nextReport = static_cast<std::uint64_t>(s.Position()) + kProgressStep;
        }
        if (record.kind == kPoint) {
            if (!ReadBlock(s, kPointPart))
                return std::nullopt;
            model.LBN.push_back(CoordinateText(record.first, record.second, record.elevation));
            return kPointPart;
        }
        if (record.kind == kTriangle) {
            const auto part = ReadBlock(s, kTrianglePart);
            if (!part)
                return std::nullopt;
            model.LBU.push_back(CoordinateText(record.first, record.second, record.elevation) +
                                CoordinateText(DoubleAt(*part, 0), DoubleAt(*part, 8), SingleAt(*part, 16)) +
                                CoordinateText(DoubleAt(*part, 20), DoubleAt(*part, 28), SingleAt(*part, 36)));
            return kTrianglePart;
        }
        return 0;
    };
    WalkEntities(stream, header, handler);
    if (readProgress)
        readProgress(bytes.size(), bytes.size());
    return model;
}

void MatchTriangleCorners(TerrainModel& model, const MatchProgress& matchProgress) {
    // First LBN line of each text; later equal lines do not replace it.
    std::unordered_map<std::string_view, std::uint32_t> firstLine;
    firstLine.reserve(model.LBN.size());
    for (std::size_t i = 0; i < model.LBN.size(); ++i)
        firstLine.try_emplace(model.LBN[i], static_cast<std::uint32_t>(i + 1));

    model.LBE.clear();
    model.LBE.reserve(model.LBU.size());
    const std::size_t n = model.LBU.size();
    std::int64_t shown = -1;
    for (std::size_t b = 0; b < n; ++b) {
        if (matchProgress) {
            const std::int64_t percent = RoundHalfEven(static_cast<double>(b) * 100 / static_cast<double>(n));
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
            const auto found = firstLine.find(line.substr(start, comma + 1 - start));
            number = found == firstLine.end() ? 0 : found->second;
            start = comma + 1;
        }
        model.LBE.push_back(FaceLine(numbers));
    }
}

TerrainModel ReadTerrainModel(const std::filesystem::path& path, const MatchProgress& matchProgress,
                              const ReadProgress& readProgress) {
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error))
        return {};
    TerrainModel model;
    {
        const MappedFile file(path);
        model = ReadTerrainDrawing(file.Bytes(), readProgress);
    }
    MatchTriangleCorners(model, matchProgress);
    return model;
}

} // namespace velkor
