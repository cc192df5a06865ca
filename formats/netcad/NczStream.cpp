#include "formats/netcad/NczStream.h"

#include "platform/Error.h"
#include "platform/Files.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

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

// A file is read through a window of this many bytes.
constexpr std::size_t kWindow = 1 << 20;

std::int32_t int32At(std::span<const unsigned char> block, std::size_t offset) {
    std::int32_t value;
    std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

// Copies what fits of a body of `length` bytes into the area from `start`; the rest is passed over.
// Nothing is copied when the body is cut by the end of the file.
void copyBody(NczStream& stream, std::int32_t length, NczHeader& header, std::size_t start) {
    if (length < 0 || stream.remaining() < static_cast<std::uint64_t>(length))
        return;
    const auto count = std::min<std::uint64_t>(static_cast<std::uint64_t>(length), NczHeader::kSize - start);
    const auto body = stream.take(count);
    std::copy(body.begin(), body.end(), header.bytes.begin() + static_cast<std::ptrdiff_t>(start));
    stream.advance(length - static_cast<std::int64_t>(count));
}

std::optional<EntityRecord> readEntityParts(NczStream& stream, const RecordHead& head) {
    const bool extended = head.type == kEntityWithExtension;
    const auto parts = readBlock(stream, kCommonPart + kAttributePart + (extended ? kExtensionPart : 0));
    if (!parts)
        return std::nullopt;
    EntityRecord record;
    record.type = head.type;
    record.length = head.length;
    record.kind = (*parts)[1];
    record.layer = (*parts)[2];
    record.y = doubleAt(*parts, 3);
    record.x = doubleAt(*parts, 11);
    record.elevation = singleAt(*parts, kCommonPart);
    record.partsRead = static_cast<std::int64_t>(parts->size());
    return record;
}

#ifdef _WIN32

// The file opened for reading and its size; -1 and errno when it cannot be opened or is no regular
// file.
int openRegularFile(const std::filesystem::path& path, std::uint64_t& size) {
    const int fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        return -1;
    struct _stat64 status {};
    const bool known = ::_fstat64(fd, &status) == 0;
    if (!known || (status.st_mode & _S_IFMT) != _S_IFREG) {
        const int error = !known ? errno : (status.st_mode & _S_IFMT) == _S_IFDIR ? EISDIR : EINVAL;
        ::_close(fd);
        errno = error;
        return -1;
    }
    size = static_cast<std::uint64_t>(status.st_size);
    return fd;
}

// Reads up to `count` bytes at `offset` without moving the file position: the count read, 0 at the
// end, -1 and errno on an error.
long long readAt(int fd, unsigned char* into, std::uint64_t count, std::uint64_t offset) {
    OVERLAPPED at {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD read = 0;
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (!::ReadFile(handle, into, static_cast<DWORD>(std::min<std::uint64_t>(count, 1u << 30)), &read, &at)) {
        if (::GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        errno = EIO;
        return -1;
    }
    return read;
}

void closeFile(int fd) { ::_close(fd); }

#else

// The file opened for reading and its size; -1 and errno when it cannot be opened or is no regular
// file.
int openRegularFile(const std::filesystem::path& path, std::uint64_t& size) {
    // Non-blocking, so that a FIFO chosen by mistake is refused instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    if (!known || !S_ISREG(status.st_mode)) {
        const int error = !known ? errno : S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    size = static_cast<std::uint64_t>(status.st_size);
    return fd;
}

// Reads up to `count` bytes at `offset` without moving the file position: the count read, 0 at the
// end, -1 and errno on an error.
long long readAt(int fd, unsigned char* into, std::uint64_t count, std::uint64_t offset) {
    return ::pread(fd, into, count, static_cast<off_t>(offset));
}

void closeFile(int fd) { ::close(fd); }

#endif

} // namespace

// The open file and the window of it that was read last.
class NczStream::File {
public:
    explicit File(const std::filesystem::path& path) : m_path(path) {
        m_fd = openRegularFile(path, m_size);
        if (m_fd < 0)
            throw openError(errno);
    }
    ~File() { closeFile(m_fd); }

    std::uint64_t size() const { return m_size; }

    // `count` bytes from `offset`, which lie inside the size the file had when it was opened.
    std::span<const unsigned char> bytes(std::uint64_t offset, std::uint64_t count) {
        if (offset < m_start || offset + count > m_start + m_filled) {
            m_buffer.resize(std::max<std::size_t>({m_buffer.size(), kWindow, static_cast<std::size_t>(count)}));
            const std::uint64_t wanted = std::min<std::uint64_t>(m_buffer.size(), m_size - offset);
            std::uint64_t got = 0;
            while (got < wanted) {
                const long long n = readAt(m_fd, m_buffer.data() + got, wanted - got, offset + got);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    throw readError(std::string("Çizim okunamadı: ") + systemErrorText(errno), offset + got);
                if (n == 0)
                    throw readError("Çizim okunurken kısaldı: dosyayı başka bir program değiştiriyor.",
                                    offset + got);
                got += static_cast<std::uint64_t>(n);
            }
            m_start = offset;
            m_filled = wanted;
        }
        return {m_buffer.data() + (offset - m_start), static_cast<std::size_t>(count)};
    }

private:
    Error openError(int error) const {
        Error e(error == ENOENT   ? "Dosya bulunamadı."
                : error == EISDIR ? "Bu bir klasör; bir dosya seçilmeli."
                : error == EINVAL ? "Bu bir dosya değil (aygıt ya da boru); çizim bir dosya olarak verilmeli."
                                  : "Çizim açılamadı: " + systemErrorText(error));
        e.setFile(m_path);
        return e;
    }
    Error readError(const std::string& message, std::uint64_t offset) const {
        Error e(message);
        e.setFile(m_path);
        e.setOffset(offset);
        return e;
    }

    std::filesystem::path m_path;
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::vector<unsigned char> m_buffer;
    std::uint64_t m_start = 0;
    std::uint64_t m_filled = 0;
};

NczStream::NczStream(std::span<const unsigned char> bytes) : m_bytes(bytes), m_size(bytes.size()) {}

NczStream::NczStream(const std::filesystem::path& file) : m_file(std::make_unique<File>(file)) {
    m_size = m_file->size();
}

NczStream::~NczStream() = default;

std::uint64_t NczStream::remaining() const {
    if (m_position < 0 || static_cast<std::uint64_t>(m_position) >= m_size)
        return 0;
    return m_size - static_cast<std::uint64_t>(m_position);
}

std::span<const unsigned char> NczStream::take(std::uint64_t count) {
    const auto start = static_cast<std::uint64_t>(m_position);
    m_position += static_cast<std::int64_t>(count);
    if (m_file)
        return m_file->bytes(start, count);
    return m_bytes.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
}

double doubleAt(std::span<const unsigned char> block, std::size_t offset) {
    double value;
    std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

float singleAt(std::span<const unsigned char> block, std::size_t offset) {
    float value;
    std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

std::optional<RecordHead> readHead(NczStream& stream) {
    const auto bytes = readBlock(stream, 5);
    if (!bytes)
        return std::nullopt;
    return RecordHead{(*bytes)[0], int32At(*bytes, 1)};
}

std::optional<std::span<const unsigned char>> readBlock(NczStream& stream, std::int64_t n) {
    if (n < 0 || stream.remaining() < static_cast<std::uint64_t>(n))
        return std::nullopt;
    return stream.take(static_cast<std::uint64_t>(n));
}

std::int32_t NczHeader::layerTableOffset() const { return int32At(bytes, 8); }

std::int32_t NczHeader::entityOffset() const { return int32At(bytes, 40); }

namespace {

Error notDrawing(const std::string& reason, std::uint64_t offset) {
    Error error("Bu dosya bir NetCAD çizimi değil: " + reason);
    error.setOffset(offset);
    return error;
}

} // namespace

void readHeader(NczStream& stream, NczHeader& header) {
    header.bytes.fill(0);
    stream.seek(0);
    if (stream.size() == 0)
        throw notDrawing("dosya boş.", 0);
    auto head = readHead(stream);
    if (!head)
        throw notDrawing("dosya " + std::to_string(stream.size()) + " bayt; bir çizimin başlık kaydına yetmiyor.", 0);
    if (head->type != kHeaderRecord)
        throw notDrawing("bir çizim başlık kaydıyla (kayıt türü 1) başlar, bu dosya " + std::to_string(head->type) +
                             " ile başlıyor.",
                         0);
    if (head->length < 0 || stream.remaining() < static_cast<std::uint64_t>(head->length))
        throw notDrawing("başlık kaydının uzunluğu (" + std::to_string(head->length) + " bayt) dosyaya sığmıyor.", 1);
    copyBody(stream, head->length, header, 0);

    if (header.layerTableOffset() == -1)
        return;
    stream.seek(header.layerTableOffset());
    head = readHead(stream);
    if (!head || head->type != kLayerTableRecord)
        return;
    copyBody(stream, head->length, header, NczHeader::kLayerTableStart);
}

std::string layerName(const NczHeader& header, std::uint8_t layer) {
    const std::size_t at = kLayerNames + kLayerStride * layer;
    const std::size_t length = std::min<std::size_t>(header.bytes[at], NczHeader::kSize - at - 1);
    return std::string(reinterpret_cast<const char*>(header.bytes.data() + at + 1), length);
}

WalkEnd walkEntities(NczStream& stream, const NczHeader& header, const EntityHandler& handler) {
    if (header.entityOffset() <= 0)
        return {};
    if (static_cast<std::uint64_t>(header.entityOffset()) > stream.size())
        return {WalkEnd::Reason::CutRecord, stream.size()};
    stream.seek(header.entityOffset());
    bool skipping = false; // one flag, not a depth: one type 16 ends any number of type 15
    std::uint64_t recordStart = 0;
    try {
        for (;;) {
            recordStart = static_cast<std::uint64_t>(stream.position());
            const auto head = readHead(stream);
            if (!head)
                return {};
            if (head->type == kSectionEnd) {
                skipping = false; // its length is not used: the next head follows at once
                continue;
            }
            if (head->length < 0)
                return {WalkEnd::Reason::BadLength, recordStart}; // would move the walk backwards
            // A body that runs past the end is still read as far as its parts go; the walk ends after it.
            const bool cut = stream.remaining() < static_cast<std::uint64_t>(head->length);
            const WalkEnd cutHere{WalkEnd::Reason::CutRecord, recordStart};
            if (head->type == kSectionStart || (head->type != kEntity && head->type != kEntityWithExtension) ||
                skipping) {
                if (cut)
                    return cutHere;
                stream.advance(head->length);
                if (head->type == kSectionStart)
                    skipping = true;
                continue;
            }
            const auto record = readEntityParts(stream, *head);
            if (!record)
                return cutHere;
            const auto kindRead = atOffset(recordStart + 5, [&] { return handler(stream, *record, header); });
            if (!kindRead)
                return cutHere;
            if (cut)
                return cutHere;
            // A longer body is skipped to its end; after a shorter one the walk goes on where reading stopped.
            const std::int64_t bodyRead = record->partsRead + *kindRead;
            if (bodyRead < head->length)
                stream.advance(head->length - bodyRead);
        }
    } catch (const std::bad_alloc&) {
        // Memory exhausted while a list grows ends the walk; what was added stays.
        return {WalkEnd::Reason::OutOfMemory, recordStart};
    }
}

std::string earlyEndWarning(const std::filesystem::path& drawing, const WalkEnd& end, const std::string& read) {
    const std::string where = utf8Of(drawing.filename()) + " " + std::to_string(end.offset) + ". baytta ";
    switch (end.reason) {
    case WalkEnd::Reason::Whole:
        return {};
    case WalkEnd::Reason::CutRecord:
        return where + "yarım kayıtla bitiyor; okunan: " + read + ".";
    case WalkEnd::Reason::BadLength:
        return where + "uzunluğu eksi olan bozuk bir kayıt var; okuma orada bitti; okunan: " + read + ".";
    case WalkEnd::Reason::OutOfMemory:
        return where + "bellek yetmediği için okuma bitti; okunan: " + read + ".";
    }
    return {};
}

} // namespace velkor
