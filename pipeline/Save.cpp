#include "pipeline/Save.h"

#include "text/Encoding.h"
#include "platform/Error.h"
#include "platform/SignalCleanup.h"
#include "text/TextFields.h"
#include "platform/Files.h"
#include "text/Lines.h"
#include "formats/gsi/Gsi.h"
#include "formats/gsi/InstrumentGsi.h"
#include "formats/netcad/WorkFile.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <random>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace velkor {

namespace {

// A saved GSI part holds the header record and at most 91 data records.
constexpr std::size_t kRecordsPerPart = 91;

Error fileError(const std::string& what, const std::filesystem::path& path, int error) {
    Error e(what + " \"" + path.string() + "\". " + std::strerror(error));
    e.setFile(path);
    return e;
}

// Windows-1254 text to UTF-8 with every line ended by CR LF, in pieces: a CR LF split between two
// pieces stays one line end, and a last line without its end gets one.
class SavedTextFilter {
public:
    // The end of the run of ASCII bytes other than CR and LF that starts at `p`: eight bytes at a time
    // while none of them is special.
    static const char* plainRunEnd(const char* p, const char* end) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHighs = 0x8080808080808080ull;
        const auto hasByte = [](std::uint64_t word, unsigned char byte) {
            const std::uint64_t x = word ^ (kOnes * byte);
            return ((x - kOnes) & ~x & kHighs) != 0;
        };
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if ((word & kHighs) != 0 || hasByte(word, '\r') || hasByte(word, '\n'))
                break;
            p += 8;
        }
        while (p != end && static_cast<unsigned char>(*p) < 0x80 && *p != '\r' && *p != '\n')
            ++p;
        return p;
    }

    void convert(std::string_view text, std::string& out) {
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p != end) {
            // A run of ASCII bytes other than CR and LF is copied as it is.
            const char* run = p;
            p = plainRunEnd(p, end);
            if (p != run) {
                out.append(run, p);
                m_open = true;
                m_afterCr = false;
            }
            if (p == end)
                break;
            const char c = *p++;
            if (c == '\n' && m_afterCr) {
                m_afterCr = false;
                continue;
            }
            m_afterCr = c == '\r';
            if (c == '\r' || c == '\n') {
                out += "\r\n";
                m_open = false;
            } else {
                out += cp1254ToUtf8(std::string(1, c));
                m_open = true;
            }
        }
    }
    // True when `text` comes out unchanged: ASCII only, every CR followed by LF and every LF after a
    // CR, not starting with the LF of a CR that ended the last piece, and ending with a line end.
    bool keepsAsItIs(std::string_view text) {
        if (text.empty() || m_afterCr || text.back() != '\n')
            return false;
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p != end) {
            p = plainRunEnd(p, end);
            if (p == end)
                break;
            if (*p != '\r' || p + 1 == end || p[1] != '\n')
                return false;
            p += 2;
        }
        m_open = false;
        return true;
    }

    void finish(std::string& out) {
        if (m_open)
            out += "\r\n";
        m_open = false;
    }

private:
    bool m_afterCr = false;
    bool m_open = false; // a line has begun and not ended
};

} // namespace

std::vector<std::vector<std::string>> gsiParts(const std::vector<std::string>& records) {
    std::vector<std::vector<std::string>> parts;
    const std::vector<std::string> header(records.begin(), records.begin() + (records.empty() ? 0 : 1));
    std::vector<std::string> part = header;
    std::size_t count = 0;
    for (std::size_t i = header.size(); i < records.size(); ++i) {
        part.push_back(records[i]);
        if (++count == kRecordsPerPart) {
            parts.push_back(std::move(part));
            part = header;
            count = 0;
        }
    }
    parts.push_back(std::move(part));
    return parts;
}

namespace {

// Parts "PREFIXnNAME" of an earlier save beside `chosen`, numbered beyond `count`.
std::vector<std::filesystem::path> earlierParts(const std::filesystem::path& chosen, const std::string& prefix,
                                                std::size_t count) {
    // The part name is the prefix, the number and the chosen name with ".gsi" for ".xml".
    const std::string name = gsiFileName(chosen, "", 0).filename().string().substr(1);
    std::vector<std::filesystem::path> parts;
    std::error_code error;
    const std::filesystem::path folder = chosen.has_parent_path() ? chosen.parent_path() : ".";
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        if (!file.starts_with(prefix) || !file.ends_with(name) || file.size() <= prefix.size() + name.size())
            continue;
        const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - name.size());
        std::size_t number = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (ec == std::errc() && end == digits.data() + digits.size() && digits[0] != '0' && number > count &&
            entry.is_regular_file(error))
            parts.push_back(entry.path());
    }
    return parts;
}

#ifdef _WIN32

// A new file beside `destination` under a free name ".NAME.XXXXXX", open for writing; -1 and errno
// when it cannot be created.
int createStagingFile(const std::filesystem::path& destination, std::filesystem::path& temporary) {
    const std::filesystem::path folder = destination.has_parent_path() ? destination.parent_path() : ".";
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 6; ++i)
            suffix += kLetters[random() % (sizeof kLetters - 1)];
        const std::filesystem::path candidate = folder / ("." + destination.filename().string() + "." + suffix);
        const int fd = ::_wopen(candidate.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            temporary = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

long long writeSome(int fd, const char* bytes, std::size_t count) {
    return ::_write(fd, bytes, static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30)));
}

bool flushToDisk(int fd) { return ::_commit(fd) == 0; }

void closeQuietly(int fd) { ::_close(fd); }

bool closeFile(int fd) { return ::_close(fd) == 0; }

void removeStagingFile(const std::filesystem::path& path) { ::_wunlink(path.c_str()); }

// Puts `from` in the place of `to`, replacing it; false and errno when it cannot.
bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = ::GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

// Windows files carry no permission bits for others.
void allowAsUmaskSays(const std::filesystem::path&) {}

#else

// A new file beside `destination` under a free name ".NAME.XXXXXX", open for writing; -1 and errno
// when it cannot be created.
int createStagingFile(const std::filesystem::path& destination, std::filesystem::path& temporary) {
    const std::filesystem::path folder = destination.has_parent_path() ? destination.parent_path() : ".";
    std::string pattern = (folder / ("." + destination.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        temporary = pattern;
    return fd;
}

long long writeSome(int fd, const char* bytes, std::size_t count) { return ::write(fd, bytes, count); }

bool flushToDisk(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

void closeQuietly(int fd) { ::close(fd); }

bool closeFile(int fd) { return ::close(fd) == 0; }

void removeStagingFile(const std::filesystem::path& path) { ::unlink(path.c_str()); }

// Puts `from` in the place of `to`, replacing it; false and errno when it cannot.
bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// The staged file (created owner-only) gets the permissions a new file gets under the umask.
void allowAsUmaskSays(const std::filesystem::path& path) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(path.c_str(), 0666 & ~mask);
}

#endif

} // namespace

// One file being written under a temporary name beside its destination.
struct SaveSet::Staged : TextSink {
    std::filesystem::path destination;
    std::filesystem::path temporary;
    int fd = -1;
    std::unique_ptr<RemoveOnSignal> removeOnSignal;
    SavedTextFilter filter;
    std::string buffer;
    bool isDocument = false;

    explicit Staged(std::filesystem::path path) : destination(std::move(path)) {
        const SignalsHeld held;
        fd = createStagingFile(destination, temporary);
        if (fd < 0)
            throw fileError("Cannot create file", destination, errno);
        removeOnSignal = std::make_unique<RemoveOnSignal>(temporary);
    }
    ~Staged() override {
        if (fd >= 0)
            closeQuietly(fd);
        if (!temporary.empty())
            removeStagingFile(temporary);
    }

    void write(std::string_view text) override {
        // A large piece that the filter would leave as it is goes out without a copy.
        if (text.size() >= (64u << 10) && filter.keepsAsItIs(text)) {
            flushBuffer();
            writeBytes(text);
            return;
        }
        filter.convert(text, buffer);
        if (buffer.size() >= (1u << 20))
            flushBuffer();
    }

    void writeBytes(std::string_view bytes) {
        startWriteback(bytes.size());
        std::size_t done = 0;
        while (done < bytes.size()) {
            const long long n = writeSome(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw fileError("Cannot write file", destination, n < 0 ? errno : ENOSPC);
            done += static_cast<std::size_t>(n);
        }
    }

    // Hands what was written so far to the disk in the background, so the final flush before the
    // rename has little left to wait for.
    void startWriteback(std::size_t adding) {
#ifdef __linux__
        constexpr std::uint64_t kStep = 8u << 20;
        if (m_written - m_handedOver >= kStep) {
            ::sync_file_range(fd, static_cast<off_t>(m_handedOver), static_cast<off_t>(m_written - m_handedOver),
                              SYNC_FILE_RANGE_WRITE);
            m_handedOver = m_written;
        }
#endif
        m_written += adding;
    }
    std::uint64_t m_written = 0;
    std::uint64_t m_handedOver = 0;

    void flushBuffer() {
        writeBytes(buffer);
        buffer.clear();
    }

    // Everything on disk and the file closed.
    void complete() {
        if (isDocument)
            filter.finish(buffer);
        flushBuffer();
        if (!flushToDisk(fd))
            throw fileError("Cannot write file", destination, errno);
        const bool closed = closeFile(fd);
        fd = -1;
        if (!closed)
            throw fileError("Cannot write file", destination, errno);
        allowAsUmaskSays(temporary);
    }
};

SaveSet::SaveSet() = default;
SaveSet::~SaveSet() = default;

TextSink& SaveSet::document(const std::filesystem::path& path) {
    m_files.push_back(std::make_unique<Staged>(path));
    m_files.back()->isDocument = true;
    return *m_files.back();
}

void SaveSet::add(const std::filesystem::path& path, const std::string& bytes) {
    m_files.push_back(std::make_unique<Staged>(path));
    m_files.back()->writeBytes(bytes);
}

std::vector<std::filesystem::path> SaveSet::commit(const std::vector<std::filesystem::path>& obsolete) {
    for (auto& file : m_files) {
        file->complete();
        // A folder under a destination's name would stop the renames halfway.
        std::error_code error;
        if (std::filesystem::is_directory(file->destination, error))
            throw fileError("Cannot create file", file->destination, EISDIR);
    }
    std::vector<std::filesystem::path> written;
    for (auto& file : m_files) {
        if (!replaceFile(file->temporary, file->destination))
            throw fileError("Cannot create file", file->destination, errno);
        file->temporary.clear();
        file->removeOnSignal.reset();
        written.push_back(file->destination);
    }
    for (const auto& path : obsolete)
        removeQuietly(path);
    return written;
}

std::string savedDocumentText(const std::string& document) {
    std::string out;
    out.reserve(document.size() + document.size() / 16);
    SavedTextFilter filter;
    filter.convert(document, out);
    filter.finish(out);
    return out;
}

std::filesystem::path workFileCopyName(const std::filesystem::path& chosen) {
    const std::string name = chosen.filename().string();
    const std::string renamed = replaceAll(name, ".xml", ".gec", true);
    return chosen.parent_path() / (renamed == name ? name + ".gec" : renamed);
}

std::vector<std::filesystem::path> stageResultFiles(const ConversionResult& result,
                                                    const std::filesystem::path& chosen, SaveSet& files,
                                                    const GsiOptions& gsi) {
    std::vector<std::filesystem::path> obsolete;
    if (gsi.form == GsiForm::Instrument) {
        const auto instrumentFiles =
            instrumentGsiFiles(result.alignments(), result.crossSections ? &*result.crossSections : nullptr, gsi.maxRecords);
        if (!result.imported.workLines.text.empty())
            files.add(workFileCopyName(chosen), joinLines(cleanedWorkFile(result.imported.workLines.text)));
        for (const GsiFile& file : instrumentFiles)
            files.add(chosen.parent_path() / file.name, joinLines(file.records));
        return obsolete;
    }
    if (!result.imported.workLines.text.empty())
        files.add(workFileCopyName(chosen), joinLines(cleanedWorkFile(result.imported.workLines.text)));
    const auto stageParts = [&](const std::vector<std::string>& records, const std::string& prefix) {
        const auto parts = gsiParts(records);
        for (std::size_t n = 0; n < parts.size(); ++n)
            files.add(gsiFileName(chosen, prefix, static_cast<int>(n + 1)), joinLines(parts[n]));
        const auto earlier = earlierParts(chosen, prefix, parts.size());
        obsolete.insert(obsolete.end(), earlier.begin(), earlier.end());
    };
    const auto noParts = [&](const std::string& prefix) {
        const auto earlier = earlierParts(chosen, prefix, 0);
        obsolete.insert(obsolete.end(), earlier.begin(), earlier.end());
    };
    if (result.hasAlignment)
        stageParts(alignmentGsi(result.alignment, true), "aln_");
    else
        noParts("aln_");
    if (result.hasAlignment && result.alignment.profile)
        stageParts(profileGsi(*result.alignment.profile), "prf_");
    else
        noParts("prf_");
    return obsolete;
}

void refuseInputsAsOutputs(const std::vector<std::filesystem::path>& inputs, const std::filesystem::path& document,
                           const WorkFolder& folder, const std::vector<std::filesystem::path>& moreOutputs) {
    std::vector<std::filesystem::path> outputs = moreOutputs;
    outputs.push_back(document);
    outputs.push_back(workFileCopyName(document));
    for (const auto& file : folder.files())
        outputs.push_back(file);
    for (const char* prefix : {"ALN", "PRF", "CRS"})
        for (std::size_t number = 1;; ++number) {
            const auto file = document.parent_path() / instrumentGsiFileName(prefix, number);
            std::error_code error;
            if (!std::filesystem::exists(file, error))
                break;
            outputs.push_back(file);
        }
    for (const char* prefix : {"aln_", "prf_"})
        for (int number = 1;; ++number) {
            const auto part = gsiFileName(document, prefix, number);
            std::error_code error;
            if (!std::filesystem::exists(part, error))
                break;
            outputs.push_back(part);
        }
    for (const auto& input : inputs)
        for (const auto& output : outputs) {
            std::error_code error;
            if (std::filesystem::equivalent(input, output, error)) {
                Error e("Girdi dosyasının üzerine yazılacaktı; hiçbir şey yazılmadı. Çıktı: " + output.string() +
                        ", girdi: " + input.string());
                e.setFile(input);
                throw e;
            }
        }
}

std::vector<std::filesystem::path> saveResults(const std::string& document, const ConversionResult& result,
                                               const std::filesystem::path& chosen, const WorkFolder& folder,
                                               bool keepGsiFiles, const GsiOptions& gsi) {
    SaveSet files;
    files.document(chosen).write(document);
    const auto obsolete = stageResultFiles(result, chosen, files, gsi);
    const auto written = files.commit(obsolete);
    if (!keepGsiFiles)
        folder.removeGsiFiles();
    return written;
}

} // namespace velkor
