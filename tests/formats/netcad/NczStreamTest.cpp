/*
 * Tests how drawing bytes are read as records. Each record starts with a head of one type byte and
 * a signed 4-byte little-endian length. readBlock takes only whole blocks, readHeader needs a
 * leading header record of type 1 and copies the layer table its offset points to, and
 * walkEntities goes from the entity offset record by record, handing each entity to a handler that
 * reads the kind's own part. Drawings are built with NczWriter, and walk collects what the handler
 * saw together with the WalkEnd that tells why the walk stopped.
 */
#include "formats/netcad/NczStream.h"

#include "platform/Error.h"
#include "tools/NczWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkor {
namespace {

using test::asBytes;
using test::NczWriter;
using test::Vertex;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a walk handed to the handler: kind and first reference coordinate per entity.
struct Seen {
    // Entity kind from the record: 1 for NczWriter's point, 12 for its triangle, 7 for its
    // polyline.
    int kind;
    // The record's y as given; the polyline in HandsOnEntitiesInFileOrder gives 0 here, not its
    // first vertex.
    double y;
    bool operator==(const Seen&) const = default;
};

// GoogleTest's name for a printer.
void PrintTo(const Seen& s, std::ostream* os) { // NOLINT(readability-identifier-naming)
    *os << "{" << s.kind << ", " << s.y << "}";
}

// Reads 23 bytes for a point, 48 for a triangle and nothing for other kinds, as the readers do.
// The walk's end goes to `end` when given.
std::vector<Seen> walk(const std::string& drawing, WalkEnd* end = nullptr) {
    const auto bytes = asBytes(drawing);
    NczStream stream(bytes);
    NczHeader header;
    readHeader(stream, header);
    std::vector<Seen> seen;
    // The handler returns how many kind-part bytes it consumed, or nullopt when they are not all
    // there, which ends the walk as a cut record (see EndOfFile).
    const WalkEnd ended = walkEntities(stream, header, [&](NczStream& s, const EntityRecord& r, const NczHeader&) -> std::optional<std::int64_t> {
        // Other kinds consume 0 bytes, so walkEntities skips their whole body by its length.
        const std::int64_t part = r.kind == 1 ? 23 : r.kind == 12 ? 48 : 0;
        if (!readBlock(s, part))
            return std::nullopt;
        seen.push_back({r.kind, r.y});
        return part;
    });
    if (end)
        *end = ended;
    return seen;
}

// Vertex whose first coordinate is the given one; walk reports it as y for points and triangles.
Vertex at(double first) { return {first, 2, 3}; }

// Reads are all or nothing: asking for 5 with 4 left fails without moving, a negative size fails,
// 0 succeeds even at the end, and readHead then has too few bytes.
TEST(ReadBlock, ReadsOnlyWholeBlocks) {
    const std::vector<unsigned char> bytes{1, 2, 3, 4, 5, 6, 7};
    NczStream stream(bytes);
    ASSERT_TRUE(readBlock(stream, 3));
    EXPECT_EQ(stream.position(), 3);
    EXPECT_FALSE(readBlock(stream, 5));
    EXPECT_EQ(stream.position(), 3);
    EXPECT_FALSE(readBlock(stream, -1));
    const auto rest = readBlock(stream, 4);
    ASSERT_TRUE(rest);
    EXPECT_THAT(*rest, ElementsAre(4, 5, 6, 7));
    EXPECT_TRUE(readBlock(stream, 0));
    EXPECT_FALSE(readHead(stream));
}

// Seeking before the start or past the end leaves remaining() at 0, so no read succeeds from
// there.
TEST(ReadBlock, NothingIsReadOutsideTheBytes) {
    const std::vector<unsigned char> bytes(10, 0);
    struct Case { const char* name; std::int64_t position; };
    const Case kCases[] = {{"before the start", -3}, {"past the end", 11}, {"far past the end", 1LL << 40}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        NczStream stream(bytes);
        stream.seek(c.position);
        EXPECT_EQ(stream.remaining(), 0u);
        EXPECT_FALSE(readBlock(stream, 1));
        EXPECT_FALSE(readHead(stream));
    }
}

// FE FF FF FF read little-endian is -2, and 10 27 00 00 is 0x2710, or 10000.
TEST(ReadHead, ReadsTypeAndSignedLength) {
    const std::vector<unsigned char> bytes{21, 0xFE, 0xFF, 0xFF, 0xFF, 6, 0x10, 0x27, 0, 0};
    NczStream stream(bytes);
    const auto first = readHead(stream);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type, 21);
    EXPECT_EQ(first->length, -2);
    const auto second = readHead(stream);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->type, 6);
    EXPECT_EQ(second->length, 10000);
}

// Names are looked up by layer number 0 to 255 in the copied table; a number that was never set
// gives an empty name.
TEST(ReadHeader, FillsHeaderAndLayerNames) {
    const auto bytes = asBytes(NczWriter().layer(0, "K_EKS").layer(255, "SON").bytes());
    NczStream stream(bytes);
    NczHeader header;
    readHeader(stream, header);
    EXPECT_EQ(header.layerTableOffset(), NczWriter::kLayerTableOffset);
    EXPECT_EQ(header.entityOffset(), NczWriter::kEntityOffset);
    EXPECT_EQ(layerName(header, 0), "K_EKS");
    EXPECT_EQ(layerName(header, 255), "SON");
    EXPECT_EQ(layerName(header, 1), "");
}

// A layer table offset that is negative, past the end or pointing at the header leaves no table,
// yet the entity offset is still read.
TEST(ReadHeader, WithoutLayerTableAllNamesAreEmpty) {
    struct Case { const char* name; std::int32_t offset; };
    const Case kCases[] = {{"offset -1", -1}, {"offset past the end", 1 << 30}, {"offset of the header", 0},
                           {"negative offset", -7}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        NczWriter writer;
        writer.layer(0, "K_SEV");
        writer.layerTableOffset = c.offset;
        const auto bytes = asBytes(writer.bytes());
        NczStream stream(bytes);
        NczHeader header;
        readHeader(stream, header);
        EXPECT_EQ(header.entityOffset(), NczWriter::kEntityOffset);
        EXPECT_EQ(layerName(header, 0), "");
    }
}

TEST(ReadHeader, LongBodiesAreCopiedAsFarAsTheyFit) {
    // Header body of 9000 bytes whose fields sit where expected; layer table of 8000 bytes.
    std::string header(9000, '\x7F');
    // Offsets count from the file start: a 5-byte head and a 9000-byte body put the layer table at
    // 9005, and its own head and 8000-byte body put the entities at 17010.
    const std::int32_t table = 5 + 9000;
    const std::int32_t entities = table + 5 + 8000;
    // The layer table offset sits at body byte 8 and the entity offset at body byte 40.
    std::memcpy(header.data() + 8, &table, 4);
    std::memcpy(header.data() + 40, &entities, 4);
    std::string layers(8000, 'L');
    // The byte at 17 gives layer 0 a name length of 3, so its name is LLL.
    layers[17] = 3;
    std::string bytes = "\x01";
    NczWriter::append(bytes, std::int32_t{9000});
    bytes += header + "\x06";
    NczWriter::append(bytes, std::int32_t{8000});
    bytes += layers;
    const auto data = asBytes(bytes);
    NczStream stream(data);
    NczHeader area;
    readHeader(stream, area);
    EXPECT_EQ(area.entityOffset(), entities);
    EXPECT_EQ(layerName(area, 0), "LLL");
    // The copied bytes end inside the 8000-byte layer table body, so none of the table was
    // dropped.
    EXPECT_EQ(area.bytes.back(), 'L');
}

// A length byte of 200 reaches past the layer area, so only the bytes that fit are returned.
TEST(LayerName, LengthByteBeyondTheAreaGivesWhatFits) {
    const auto bytes = asBytes(NczWriter().layer(255, "ABCDEFGHIJKLMNOPQRSTUVWX", 200).bytes());
    NczStream stream(bytes);
    NczHeader header;
    readHeader(stream, header);
    EXPECT_EQ(layerName(header, 255), "ABCDEFGHIJKLMNOPQRSTUVWX");
}

TEST(ReadHeader, CutLayerTableIsNotCopied) {
    struct Case { const char* name; std::size_t keep; std::int32_t entityOffset; const char* layer0; };
    // The layer table body ends at 7567.
    const Case kCases[] = {{"cut inside the layer table body", 7000, NczWriter::kEntityOffset, ""},
                           {"whole", 7567, NczWriter::kEntityOffset, "ZEMIN"}};
    // A table cut before its end is not copied at all, so layer 0 reads empty, while the entity
    // offset from the header body is kept.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto bytes = asBytes(NczWriter().layer(0, "ZEMIN").bytes().substr(0, c.keep));
        NczStream stream(bytes);
        NczHeader header;
        readHeader(stream, header);
        EXPECT_EQ(header.entityOffset(), c.entityOffset);
        EXPECT_EQ(layerName(header, 0), c.layer0);
    }
}

// Entities come out in writing order, including the last point, which was written with record type
// 22.
TEST(WalkEntities, HandsOnEntitiesInFileOrder) {
    NczWriter writer;
    writer.point(at(1)).triangle(at(2), at(3), at(4)).polyline("P", {at(5), at(6)}).point(at(7), 0, 22);
    EXPECT_THAT(walk(writer.bytes()), ElementsAre(Seen{1, 1}, Seen{12, 2}, Seen{7, 0}, Seen{1, 7}));
}

// An entity offset of 0 or below means there are no entities and the walk ends Whole; an offset
// past the end ends it as CutRecord.
TEST(WalkEntities, NothingToWalk) {
    struct Case { const char* name; std::int32_t entityOffset; WalkEnd::Reason reason; };
    const Case kCases[] = {{"entity offset 0", 0, WalkEnd::Reason::Whole},
                           {"negative entity offset", -5, WalkEnd::Reason::Whole},
                           {"entity offset past the end", 1 << 30, WalkEnd::Reason::CutRecord}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        NczWriter writer;
        writer.entityOffset = c.entityOffset;
        writer.point(at(1));
        WalkEnd end;
        EXPECT_THAT(walk(writer.bytes(), &end), IsEmpty());
        EXPECT_EQ(end.reason, c.reason);
    }
}

// Each failure throws Error with the fixed prefix, a reason and the offset where it was found: 0
// for a missing or wrong head, 1 for a header length that does not fit.
TEST(ReadHeader, BytesWithoutAWholeHeaderRecordAreNoDrawing) {
    NczWriter other;
    other.headerType = 2;
    struct Case { const char* name; std::string bytes; const char* reason; std::uint64_t offset; };
    const Case kCases[] = {
        {"empty", "", "dosya boş.", 0},
        {"fewer than 5 bytes", "\x01\x02", "dosya 2 bayt; bir çizimin başlık kaydına yetmiyor.", 0},
        {"first record not a header", other.bytes(),
         "bir çizim başlık kaydıyla (kayıt türü 1) başlar, bu dosya 2 ile başlıyor.", 0},
        {"header body cut", NczWriter().bytes().substr(0, 100),
         "başlık kaydının uzunluğu (120 bayt) dosyaya sığmıyor.", 1},
        {"negative header length", std::string("\x01\xff\xff\xff\xff", 5) + std::string(200, '\0'),
         "başlık kaydının uzunluğu (-1 bayt) dosyaya sığmıyor.", 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto bytes = asBytes(c.bytes);
        NczStream stream(bytes);
        NczHeader header;
        try {
            readHeader(stream, header);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), std::string("Bu dosya bir NetCAD çizimi değil: ") + c.reason);
            EXPECT_EQ(error.offset(), c.offset);
        }
    }
}

TEST(WalkEntities, SkipsSections) {
    NczWriter writer;
    // Entities between a section start and a section end are not handed on, so at(2) and at(4) are
    // never seen.
    writer.point(at(1)).sectionStart().point(at(2)).sectionEnd().point(at(3));
    writer.sectionStart().sectionStart().point(at(4)).sectionEnd().point(at(5)).sectionEnd().point(at(6));
    // One flag, not a depth: one section end after two starts ends the skipping.
    EXPECT_THAT(walk(writer.bytes()), ElementsAre(Seen{1, 1}, Seen{1, 3}, Seen{1, 5}, Seen{1, 6}));
}

TEST(WalkEntities, SectionEndLengthIsNotUsed) {
    // The 4 length bytes of the section end are ignored; the next head follows at once.
    NczWriter writer;
    // Record 16 is the section end, written with a length of 1000 that the walk ignores.
    writer.sectionStart().point(at(1)).record(16, "", 1000).point(at(2));
    EXPECT_THAT(walk(writer.bytes()), ElementsAre(Seen{1, 2}));
}

// Record type 3 is passed over by its length; entity kind 4 is handed on, reads nothing, and its
// 60-byte body is skipped.
TEST(WalkEntities, SkipsOtherRecordsAndKinds) {
    NczWriter writer;
    writer.record(3, std::string(40, '\x15')).point(at(1));
    writer.entity(4, at(9), 0, std::string(60, '\x15')).point(at(2));
    EXPECT_THAT(walk(writer.bytes()), ElementsAre(Seen{1, 1}, Seen{4, 9}, Seen{1, 2}));
}

// The body holds 30 bytes beyond the 23 the handler reads; the walk skips them by the head's
// length to reach the next point.
TEST(WalkEntities, LongerBodyIsSkippedToItsEnd) {
    NczWriter writer;
    writer.entity(1, at(1), 0, std::string(23, '\0') + std::string(30, '\x15')).point(at(2));
    EXPECT_THAT(walk(writer.bytes()), ElementsAre(Seen{1, 1}, Seen{1, 2}));
}

TEST(WalkEntities, ShorterBodyGoesOnWhereReadingStopped) {
    // The head claims 10 body bytes; the point is read whole and the walk continues after its 104 bytes.
    NczWriter writer;
    // The claimed length of 10 is less than what was read, so the walk goes on from the reading
    // position, not from the head plus 10.
    writer.entity(1, at(1), 0, std::string(23, '\0'), 21, 10).point(at(2));
    EXPECT_THAT(walk(writer.bytes()), ElementsAre(Seen{1, 1}, Seen{1, 2}));
}

// The entities start at 7567; a point record takes 109 bytes.
TEST(WalkEntities, EndOfFile) {
    NczWriter writer;
    writer.point(at(1)).point(at(2));
    const std::string whole = writer.bytes();
    using Reason = WalkEnd::Reason;
    struct Case { const char* name; std::string bytes; std::vector<Seen> seen; Reason reason; std::uint64_t offset; };
    // Leftover bytes too short for a head still count as whole. A cut anywhere in the second point
    // reports 7676, where that record starts, and a skipped record that claims 16 bytes but holds
    // 3 reports 7785.
    const Case kCases[] = {
        {"whole", whole, {{1, 1}, {1, 2}}, Reason::Whole, 0},
        {"fewer than 5 bytes after the last record", whole + "\x15\x01", {{1, 1}, {1, 2}}, Reason::Whole, 0},
        {"cut inside the last kind part", whole.substr(0, whole.size() - 1), {{1, 1}}, Reason::CutRecord, 7676},
        {"cut inside the last common part", whole.substr(0, whole.size() - 90), {{1, 1}}, Reason::CutRecord, 7676},
        {"cut inside a skipped record", whole + "\x03\x10\x00\x00\x00" + "abc", {{1, 1}, {1, 2}}, Reason::CutRecord,
         7785},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        WalkEnd end;
        EXPECT_EQ(walk(c.bytes, &end), c.seen);
        EXPECT_EQ(end.reason, c.reason);
        EXPECT_EQ(end.offset, c.offset);
    }
}

// A negative length ends the walk with BadLength and a length far beyond the file with CutRecord;
// both report the offset of the record after the first point.
TEST(WalkEntities, BadLengthsEndTheWalk) {
    using Reason = WalkEnd::Reason;
    struct Case { const char* name; std::uint8_t type; std::int32_t length; Reason reason; };
    const Case kCases[] = {{"negative length of another record", 3, -20, Reason::BadLength},
                           {"negative length of a section start", 15, -1, Reason::BadLength},
                           {"negative length of an entity", 21, -1, Reason::BadLength},
                           {"huge length", 3, 0x7FFFFFFF, Reason::CutRecord},
                           {"huge section start", 15, 0x7FFFFFFF, Reason::CutRecord}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        NczWriter writer;
        writer.point(at(1)).record(c.type, "", c.length).point(at(2));
        WalkEnd end;
        EXPECT_THAT(walk(writer.bytes(), &end), ElementsAre(Seen{1, 1}));
        EXPECT_EQ(end.reason, c.reason);
        EXPECT_EQ(end.offset, 7567u + 109u); // the record after the point
    }
}

// A whole walk gives empty text; otherwise the warning names only the file, not its folder, with
// the offset and what was read.
TEST(EarlyEndWarning, NamesTheDrawingTheByteAndWhatWasRead) {
    using Reason = WalkEnd::Reason;
    const std::filesystem::path drawing = std::filesystem::path("arazi") / "model.ncz";
    EXPECT_EQ(earlyEndWarning(drawing, {Reason::Whole, 0}, "3 nokta"), "");
    EXPECT_EQ(earlyEndWarning(drawing, {Reason::CutRecord, 1234}, "3 nokta, 1 üçgen"),
              "model.ncz 1234. baytta yarım kayıtla bitiyor; okunan: 3 nokta, 1 üçgen.");
    EXPECT_EQ(earlyEndWarning(drawing, {Reason::BadLength, 99}, "3 nokta, 1 üçgen"),
              "model.ncz 99. baytta uzunluğu eksi olan bozuk bir kayıt var; okuma orada bitti; okunan: 3 nokta, 1 üçgen.");
}

// The second point is read whole before its huge length sends the skip to the end of the file, so
// the third point is never reached.
TEST(WalkEntities, HugeEntityLengthEndsTheWalkWhenSkippingReachesTheEnd) {
    NczWriter writer;
    writer.point(at(1)).entity(1, at(2), 0, std::string(23, '\0'), 21, 0x7FFFFFFF).point(at(3));
    EXPECT_THAT(walk(writer.bytes()), ElementsAre(Seen{1, 1}, Seen{1, 2}));
}

// A length of 0 does not stop the point from being read whole, and the walk goes on after what was
// read.
TEST(WalkEntities, ZeroLengthEntityIsReadWhole) {
    NczWriter writer;
    writer.entity(1, at(1), 0, std::string(23, '\0'), 22, 0).point(at(2));
    EXPECT_THAT(walk(writer.bytes()), ElementsAre(Seen{1, 1}, Seen{1, 2}));
}

// The extra part of a type 22 record is passed over, so the following point is still found.
TEST(WalkEntities, ExtensionPartOfType22IsPassedOver) {
    NczWriter writer;
    writer.triangle(at(1), at(2), at(3), 0, 22).point(at(4), 0, 22);
    EXPECT_THAT(walk(writer.bytes()), ElementsAre(Seen{12, 1}, Seen{1, 4}));
}

} // namespace
} // namespace velkor
