#include "platform/StagedFiles.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/SignalCleanup.h"

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace velkor {

namespace {

Error fileError(const std::string& what, const std::filesystem::path& path, int error) {
    Error e(what + " \"" + path.string() + "\". " + systemErrorText(error));
    e.setFile(path);
    return e;
}

// Six letters or digits for a temporary name.
std::string randomSuffix() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::string suffix;
    for (int i = 0; i < 6; ++i)
        suffix += kLetters[random() % (sizeof kLetters - 1)];
    return suffix;
}

#ifdef _WIN32

// A new file beside `destination` under a free name ".NAME.XXXXXX", open for writing; -1 and errno
// when it cannot be created.
int createStagingFile(const std::filesystem::path& destination, std::filesystem::path& temporary) {
    const std::filesystem::path folder = destination.has_parent_path() ? destination.parent_path() : ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = folder / ("." + destination.filename().string() + "." + randomSuffix());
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

#else

// A new file beside `destination` under a free name ".NAME.XXXXXX", open for writing; -1 and errno
// when it cannot be created. It gets the permissions a new file gets under the process's umask.
int createStagingFile(const std::filesystem::path& destination, std::filesystem::path& temporary) {
    const std::filesystem::path folder = destination.has_parent_path() ? destination.parent_path() : ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = folder / ("." + destination.filename().string() + "." + randomSuffix());
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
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

#endif

} // namespace

// One file being written under a temporary name beside its destination.
struct StagedFiles::Staged : TextSink {
    std::filesystem::path destination;
    std::filesystem::path temporary;
    int fd = -1;
    std::unique_ptr<RemoveOnSignal> removeOnSignal;
    std::uint64_t written = 0;
    std::uint64_t handedOver = 0;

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

    void write(std::string_view bytes) override {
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
        if (written - handedOver >= kStep) {
            ::sync_file_range(fd, static_cast<off_t>(handedOver), static_cast<off_t>(written - handedOver),
                              SYNC_FILE_RANGE_WRITE);
            handedOver = written;
        }
#endif
        written += adding;
    }

    // Everything on disk and the file closed; nothing when that was done before.
    void complete() {
        if (fd < 0)
            return;
        if (!flushToDisk(fd))
            throw fileError("Cannot write file", destination, errno);
        const bool closed = closeFile(fd);
        fd = -1;
        if (!closed)
            throw fileError("Cannot write file", destination, errno);
    }
};

StagedFiles::StagedFiles() = default;
StagedFiles::~StagedFiles() = default;

TextSink& StagedFiles::open(const std::filesystem::path& path) {
    if (!m_files.empty())
        m_files.back()->complete();
    m_files.push_back(std::make_unique<Staged>(path));
    return *m_files.back();
}

std::vector<std::filesystem::path> StagedFiles::commit(const std::vector<std::filesystem::path>& obsolete) {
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

} // namespace velkor
