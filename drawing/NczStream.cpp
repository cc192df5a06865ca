#include "drawing/NczStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>

namespace velkor {

static_assert(std::endian::native == std::endian::little, "drawings are read in host byte order");

namespace {

// Record types of the entity stream.
constexpr std::uint8_t kHeaderRecord = 1;
constexpr std::uint8_t kLayerTableRecord = 6;
constexpr std::uint8_t kSectionStart = 15;
constexpr std::uint8_t kSectionEnd = 16;
constexpr std::uint8_t kEntity = 21;
constexpr std::uint8_t kEntityWithExtension = 22;

// Entity body: 19-byte common part, 62-byte attribute part, 28-byte extension part (type 22 only).
constexpr std::int64_t kCommonPart = 19;
constexpr std::int64_t kAttributePart = 62;
constexpr std::int64_t kExtensionPart = 28;

// Layer L: length byte at area offset 137 + 29 L, the characters right after it.
constexpr std::size_t kLayerNames = NczHeader::kLayerTableStart + 17;
constexpr std::size_t kLayerStride = 29;

std::int32_t Int32At(std::span<const unsigned char> block, std::size_t offset) {
    std::int32_t value;
    std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

void CopyInto(NczHeader& header, std::size_t start, std::span<const unsigned char> body) {
    const auto count = std::min(body.size(), NczHeader::kSize - start);
    std::copy_n(body.begin(), count, header.bytes.begin() + start);
}

std::optional<EntityRecord> ReadEntityParts(NczStream& stream, const RecordHead& head) {
    const bool extended = head.type == kEntityWithExtension;
    const auto parts = ReadBlock(stream, kCommonPart + kAttributePart + (extended ? kExtensionPart : 0));
    if (!parts)
        return std::nullopt;
    EntityRecord record;
    record.type = head.type;
    record.length = head.length;
    record.kind = (*parts)[1];
    record.layer = (*parts)[2];
    record.first = DoubleAt(*parts, 3);
    record.second = DoubleAt(*parts, 11);
    record.elevation = SingleAt(*parts, kCommonPart);
    record.partsRead = static_cast<std::int64_t>(parts->size());
    return record;
}

} // namespace

std::uint64_t NczStream::Remaining() const {
    if (m_position < 0 || static_cast<std::uint64_t>(m_position) >= m_bytes.size())
        return 0;
    return m_bytes.size() - static_cast<std::uint64_t>(m_position);
}

std::span<const unsigned char> NczStream::Take(std::uint64_t count) {
    const auto block = m_bytes.subspan(static_cast<std::size_t>(m_position), count);
    m_position += static_cast<std::int64_t>(count);
    return block;
}

double DoubleAt(std::span<const unsigned char> block, std::size_t offset) {
    double value;
    std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

float SingleAt(std::span<const unsigned char> block, std::size_t offset) {
    float value;
    std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

std::optional<RecordHead> ReadHead(NczStream& stream) {
    const auto bytes = ReadBlock(stream, 5);
    if (!bytes)
        return std::nullopt;
    return RecordHead{(*bytes)[0], Int32At(*bytes, 1)};
}

std::optional<std::span<const unsigned char>> ReadBlock(NczStream& stream, std::int64_t n) {
    if (n < 0 || stream.Remaining() < static_cast<std::uint64_t>(n))
        return std::nullopt;
    return stream.Take(static_cast<std::uint64_t>(n));
}

std::int32_t NczHeader::LayerTableOffset() const { return Int32At(bytes, 8); }

std::int32_t NczHeader::EntityOffset() const { return Int32At(bytes, 40); }

void ReadHeader(NczStream& stream, NczHeader& header) {
    header.bytes.fill(0);
    stream.Seek(0);
    auto head = ReadHead(stream);
    if (!head || head->type != kHeaderRecord)
        return;
    auto body = ReadBlock(stream, head->length);
    if (!body)
        return;
    CopyInto(header, 0, *body);

    if (header.LayerTableOffset() == -1)
        return;
    stream.Seek(header.LayerTableOffset());
    head = ReadHead(stream);
    if (!head || head->type != kLayerTableRecord)
        return;
    body = ReadBlock(stream, head->length);
    if (body)
        CopyInto(header, NczHeader::kLayerTableStart, *body);
}

std::string LayerName(const NczHeader& header, std::uint8_t layer) {
    const std::size_t at = kLayerNames + kLayerStride * layer;
    const std::size_t length = std::min<std::size_t>(header.bytes[at], NczHeader::kSize - at - 1);
    return std::string(reinterpret_cast<const char*>(header.bytes.data() + at + 1), length);
}

void WalkEntities(NczStream& stream, const NczHeader& header, const EntityHandler& handler) {
    if (header.EntityOffset() <= 0)
        return;
    stream.Seek(header.EntityOffset());
    bool skipping = false; // one flag, not a depth: one type 16 ends any number of type 15
    try {
        while (const auto head = ReadHead(stream)) {
            if (head->type == kSectionEnd) {
                skipping = false; // its length is not used: the next head follows at once
                continue;
            }
            if (head->length < 0)
                return; // would move the walk backwards
            if (head->type == kSectionStart) {
                stream.Advance(head->length);
                skipping = true;
                continue;
            }
            if ((head->type != kEntity && head->type != kEntityWithExtension) || skipping) {
                stream.Advance(head->length);
                continue;
            }
            const auto record = ReadEntityParts(stream, *head);
            if (!record)
                return;
            const auto kindRead = handler(stream, *record, header);
            if (!kindRead)
                return;
            // A longer body is skipped to its end; after a shorter one the walk goes on where reading stopped.
            const std::int64_t bodyRead = record->partsRead + *kindRead;
            if (bodyRead < head->length)
                stream.Advance(head->length - bodyRead);
        }
    } catch (const std::exception&) {
        // An error inside the walk (memory exhausted while a list grows) ends it; what was added stays.
    }
}

} // namespace velkor
