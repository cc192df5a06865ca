/*
 * Reads inputs within size limits and writes new output files. readInputFile sorts a path by its
 * file status: a regular file has its size checked before it is read through readUpTo. A pipe is
 * read once by pipeBytes, and its bytes are cached in a process-wide map under a mutex so that
 * later reads and inputHead see the same data. Output goes through FreshFile, a TextSink that
 * removes any old name, creates the file exclusively, and deletes it again unless close succeeds.
 * The remaining helpers convert paths to and from UTF-8 and format sizes for messages.
 */
#include "platform/Files.h"

#include "platform/Error.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace velkor {

namespace {

Error errorIn(const std::filesystem::path& path, const std::string& message) {
    Error error(message);
    error.setFile(path);
    return error;
}

enum class InputKind { Missing, Folder, Regular, Pipe, Device };

InputKind inputKind(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A status error, such as a permission failure on a parent folder, is reported as a missing
    // file.
    if (ec || !std::filesystem::exists(status))
        return InputKind::Missing;
    if (std::filesystem::is_directory(status))
        return InputKind::Folder;
    if (std::filesystem::is_regular_file(status))
        return InputKind::Regular;
    if (std::filesystem::is_fifo(status))
        return InputKind::Pipe;
    // Anything that exists but is not a folder, a regular file or a FIFO, such as a socket or a
    // character or block device, is treated as a device.
    return InputKind::Device;
}

// Reads at most `limit` + 1 bytes of an open file: one more than allowed tells a file over the limit.
std::string readUpTo(int fd, std::uint64_t limit, std::uint64_t expected, const std::filesystem::path& path) {
    std::string bytes;
    // The first buffer is the expected size, capped by the limit, plus one byte, so a file of
    // exactly the expected size ends with a zero read and needs no resize. For example, expected
    // 1000 and limit 5000 give 1001 bytes.
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(expected, limit) + 1));
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // Holding limit + 1 bytes proves the input is over the limit, so reading stops and the
            // caller sees size() > limit.
            if (got > limit)
                break;
            // Growth doubles the buffer plus 64 KiB but never goes past limit + 1. For example,
            // got 1001 with limit 5000 gives min(5001, 67538) = 5001.
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit + 1, 2 * static_cast<std::uint64_t>(got) + 65536)));
        }
#ifdef _WIN32
        // Windows _read takes an unsigned count, so each call asks for at most 1 GiB.
        const long long n = ::_read(fd, bytes.data() + got, static_cast<unsigned>(std::min<std::size_t>(bytes.size() - got, 1u << 30)));
#else
        const long long n = ::read(fd, bytes.data() + got, bytes.size() - got);
#endif
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw errorIn(path, "Dosya okunamadı: " + systemErrorText(errno));
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    // Cuts the buffer down to the bytes actually read.
    bytes.resize(got);
    return bytes;
}

std::string tooLarge(std::uint64_t limit) {
    return "Dosya çok büyük; bu tür bir girdi en çok " + sizeText(limit) + " olabilir.";
}

// The bytes of every pipe read so far, by path: a pipe can be read only once. A pipe that gave more
// than the limit is remembered as such.
struct PipedInputs {
    std::mutex mutex;
    std::map<std::string, std::string> bytes;
    std::set<std::string> tooLarge;
};

PipedInputs& pipedInputs() {
    static PipedInputs inputs;
    return inputs;
}

// The bytes of a pipe, read at the first call.
const std::string& pipeBytes(const std::filesystem::path& path) {
    PipedInputs& inputs = pipedInputs();
    const std::lock_guard<std::mutex> lock(inputs.mutex);
    // A cached pipe is returned as a reference into the std::map, whose elements keep their
    // address when others are inserted.
    const auto found = inputs.bytes.find(utf8Of(path));
    if (found != inputs.bytes.end())
        return found->second;
    const auto pipeTooLarge = [&] {
        return errorIn(path, "Borudan gelen girdi " + sizeText(kPipedInputLimit) +
                                 "'ı aşıyor; onu bir dosyaya kaydedip dosyayı verin.");
    };
    // A pipe that was over the limit is remembered, because its bytes are used up and cannot be
    // read again; every later read gets the same error.
    if (inputs.tooLarge.count(utf8Of(path)) > 0)
        throw pipeTooLarge();
    const int fd = openInputFile(path);
    std::string bytes;
    try {
        // 65536 only sizes the first buffer, since a pipe's length is not known in advance.
        bytes = readUpTo(fd, kPipedInputLimit, 65536, path);
    } catch (...) {
        closeInputFile(fd);
        throw;
    }
    closeInputFile(fd);
    // kPipedInputLimit is the ceiling for any pipe; readInputFile checks the caller's own limit,
    // which may be smaller, afterwards.
    if (bytes.size() > kPipedInputLimit) {
        inputs.tooLarge.insert(utf8Of(path));
        throw pipeTooLarge();
    }
    return inputs.bytes.emplace(utf8Of(path), std::move(bytes)).first->second;
}

} // namespace

namespace {

// A new file being written: an existing name is removed first and creation does not follow a link.
// Until it is closed, an error removes it.
class FreshFile : public TextSink {
public:
    explicit FreshFile(const std::filesystem::path& path) : m_path(path) {
#ifdef _WIN32
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        // The old name is removed quietly, and _O_EXCL makes creation fail if anything is at the
        // name again.
        m_fd = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
        // Unlinking first means a link at the name is removed, not written through, and O_EXCL
        // then fails if anything reappears there. The only unlink failure accepted is a missing
        // name.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            throw failure(errno);
        m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
#endif
        if (m_fd < 0)
            throw failure(errno);
    }
    ~FreshFile() override {
        // A descriptor still open at destruction means close was never reached, for example
        // because produce threw, so the partial file is removed.
        if (m_fd >= 0) {
            closeInputFile(m_fd);
            removeQuietly(m_path);
        }
    }
    FreshFile(const FreshFile&) = delete;
    FreshFile& operator=(const FreshFile&) = delete;

    void write(std::string_view bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
#ifdef _WIN32
            const long long n = ::_write(m_fd, bytes.data() + done,
                                         static_cast<unsigned>(std::min<std::size_t>(bytes.size() - done, 1u << 30)));
#else
            const long long n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
#endif
            if (n < 0 && errno == EINTR)
                continue;
            // A write that returns zero bytes would loop forever, so it is reported as a full
            // disk.
            if (n <= 0)
                throw failure(n < 0 ? errno : ENOSPC);
            done += static_cast<std::size_t>(n);
        }
    }

    void close() {
#ifdef _WIN32
        const bool closed = ::_close(m_fd) == 0;
#else
        const bool closed = ::close(m_fd) == 0;
#endif
        // errno is saved at once, before later calls can change it.
        const int error = errno;
        // The descriptor is marked closed even when closing fails, so the destructor neither
        // closes it again nor removes the file a second time.
        m_fd = -1;
        // A failed close can mean data was lost, so the file is removed and the error is thrown.
        if (!closed) {
            removeQuietly(m_path);
            throw failure(error);
        }
    }

private:
    Error failure(int error) const {
        return errorIn(m_path, "Dosya oluşturulamadı \"" + utf8Of(m_path) + "\": " + systemErrorText(error));
    }

    std::filesystem::path m_path;
    int m_fd = -1;
};

} // namespace

void writeFreshFile(const std::filesystem::path& path, const std::function<void(TextSink&)>& produce) {
    FreshFile file(path);
    // If produce throws, close is skipped and FreshFile's destructor removes the file.
    produce(file);
    file.close();
}

void writeFreshFile(const std::filesystem::path& path, std::string_view bytes) {
    writeFreshFile(path, [&](TextSink& sink) { sink.write(bytes); });
}

std::string readInputFile(const std::filesystem::path& path, std::uint64_t limit) {
    std::string bytes;
    switch (inputKind(path)) {
    case InputKind::Missing:
        throw errorIn(path, "Dosya bulunamadı.");
    case InputKind::Folder:
        throw errorIn(path, "Bu bir klasör; bir dosya seçilmeli.");
    case InputKind::Device:
        throw errorIn(path, "Bu bir aygıt, dosya değil; bir dosya seçilmeli.");
    case InputKind::Pipe:
        // The cache holds the whole pipe up to kPipedInputLimit, so the caller's limit is applied
        // here, afterwards.
        bytes = pipeBytes(path);
        if (bytes.size() > limit)
            throw errorIn(path, tooLarge(limit));
        break;
    case InputKind::Regular: {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (error)
            throw errorIn(path, "Dosya okunamadı: " + systemErrorText(error.value()));
        // The size is checked before the file is opened, so an oversized regular file is refused
        // without being read.
        if (size > limit)
            throw errorIn(path, tooLarge(limit));
        const int fd = openInputFile(path);
        try {
            // The stat size only sizes the first buffer; readUpTo still reads until the end or
            // until limit + 1 bytes.
            bytes = readUpTo(fd, limit, size, path);
        } catch (...) {
            closeInputFile(fd);
            throw;
        }
        closeInputFile(fd);
        if (bytes.size() > limit) // it grew while it was read
            throw errorIn(path, tooLarge(limit));
        break;
    }
    }
    // Applies to both pipes and files: an empty pipe is refused just like a zero-length file.
    if (bytes.empty())
        throw errorIn(path, "Dosya boş.");
    return bytes;
}

std::string inputHead(const std::filesystem::path& path, std::size_t count) {
    try {
        switch (inputKind(path)) {
        case InputKind::Pipe:
            // A pipe's head comes from the cached bytes. On first use the whole pipe is read, so
            // later full reads still see all of it.
            return pipeBytes(path).substr(0, count);
        case InputKind::Regular: {
            std::ifstream in(path, std::ios::binary);
            std::string bytes(count, '\0');
            in.read(bytes.data(), static_cast<std::streamsize>(count));
            // gcount shrinks the buffer for a shorter file; a file that cannot be opened reads
            // nothing and gives an empty result.
            bytes.resize(static_cast<std::size_t>(in.gcount()));
            return bytes;
        }
        default:
            return {};
        }
    } catch (const Error&) {
        return {};
    }
}

int openInputFile(const std::filesystem::path& path) {
#ifdef _WIN32
    const int fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY);
#else
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
    if (fd < 0)
        throw errorIn(path, "Dosya açılamadı: " + systemErrorText(errno));
    return fd;
}

void closeInputFile(int fd) {
#ifdef _WIN32
    ::_close(fd);
#else
    ::close(fd);
#endif
}

bool isPipedInput(const std::filesystem::path& path) { return inputKind(path) == InputKind::Pipe; }

std::string sizeText(std::uint64_t bytes) {
    // Whole gigabytes are shown in GB. Any other size is rounded to the nearest megabyte by adding
    // half a megabyte before the shift: 256 << 20 gives "256 MB", and 1.5 GiB gives "1536 MB".
    if (bytes >= (1ull << 30) && bytes % (1ull << 30) == 0)
        return std::to_string(bytes >> 30) + " GB";
    return std::to_string((bytes + (1ull << 19)) >> 20) + " MB";
}

void removeQuietly(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

std::filesystem::path pathFromUtf8(const std::string& text) {
    // The bytes are taken as char8_t so the path is decoded as UTF-8 and not in the system's
    // narrow encoding.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    // A bare name has no parent path; returning "." keeps callers from getting an empty folder.
    return file.has_parent_path() ? file.parent_path() : ".";
}

std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace velkor
