#include "platform/StagedFiles.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/SignalCleanup.h"

#include <cctype>
#include <cerrno>
#include <map>
#include <set>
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
    Error e(what + " \"" + utf8Of(path) + "\": " + systemErrorText(error));
    e.setFile(path);
    return e;
}

constexpr const char* kCannotCreate = "Dosya oluşturulamadı";
constexpr const char* kCannotWrite = "Dosyaya yazılamadı";

// A free name ".NAME.XXXXXX" beside `destination`: temporary files and the files a commit puts aside.
std::filesystem::path besideName(const std::filesystem::path& destination);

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
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = besideName(destination);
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

// Moves the file under `destination` to `aside`, where a failed commit finds it again.
bool putAside(const std::filesystem::path& destination, const std::filesystem::path& aside) {
    return replaceFile(destination, aside);
}

bool removeFile(const std::filesystem::path& path) {
    if (::DeleteFileW(path.c_str()))
        return true;
    errno = ::GetLastError() == ERROR_FILE_NOT_FOUND ? ENOENT : EACCES;
    return false;
}

// Why `path` could not be replaced or removed by this process; "" when it can. A file another
// program holds open without sharing its deletion cannot be replaced on Windows.
std::string whyNotReplaceable(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return "aynı adda bir klasör var";
    const HANDLE handle = ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
        return {};
    }
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
        return {};
    case ERROR_PATH_NOT_FOUND:
        return "klasörü yok";
    case ERROR_SHARING_VIOLATION:
        return "dosya başka bir programda açık";
    default:
        return "izin yok";
    }
}

#else

// A new file beside `destination` under a free name ".NAME.XXXXXX", open for writing; -1 and errno
// when it cannot be created. It gets the permissions a new file gets under the process's umask.
int createStagingFile(const std::filesystem::path& destination, std::filesystem::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = besideName(destination);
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

// Keeps the file under `destination` also under `aside`, where a failed commit finds it again: a
// second link, so the name never goes missing, or where links cannot be made, a rename.
bool putAside(const std::filesystem::path& destination, const std::filesystem::path& aside) {
    return ::link(destination.c_str(), aside.c_str()) == 0 || replaceFile(destination, aside);
}

bool removeFile(const std::filesystem::path& path) { return ::unlink(path.c_str()) == 0; }

// Why `path` could not be replaced or removed by this process; "" when it can.
std::string whyNotReplaceable(const std::filesystem::path& path) {
    const std::filesystem::path folder = folderOf(path);
    struct stat folderStatus {};
    if (::stat(folder.c_str(), &folderStatus) != 0)
        return "klasörü kullanılamıyor (" + systemErrorText(errno) + ")";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "klasörüne yazılamıyor (" + systemErrorText(errno) + ")";
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return {};
    if (S_ISDIR(status.st_mode))
        return "aynı adda bir klasör var";
    // In a sticky folder (/tmp, a shared folder) only a file's owner, the folder's owner or root may
    // replace or remove it.
    const uid_t user = ::geteuid();
    if ((folderStatus.st_mode & S_ISVTX) != 0 && user != 0 && status.st_uid != user && folderStatus.st_uid != user)
        return "başka bir kullanıcının dosyası, herkesin yazabildiği (yapışkan) bir klasörde";
    return {};
}

#endif

std::filesystem::path besideName(const std::filesystem::path& destination) {
    return folderOf(destination) / pathFromUtf8("." + utf8Of(destination.filename()) + "." + randomSuffix());
}

// True for a name ".NAME.XXXXXX" that besideName gives for some NAME; NAME is returned.
bool isBesideName(const std::string& name, std::string& destination) {
    constexpr std::size_t kSuffix = 7; // ".XXXXXX"
    if (name.size() < 2 + kSuffix || name[0] != '.' || name[name.size() - kSuffix] != '.')
        return false;
    for (std::size_t i = name.size() - kSuffix + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    destination = name.substr(1, name.size() - 1 - kSuffix);
    return true;
}

} // namespace

// One file being written under a temporary name beside its destination.
struct StagedFiles::Staged : TextSink {
    std::filesystem::path destination;
    std::filesystem::path temporary;
    int fd = -1;
    std::unique_ptr<RemoveOnSignal> removeOnSignal;
    std::filesystem::path aside; // the earlier file under the destination's name, while the commit runs
    bool placed = false;
    std::uint64_t written = 0;
    std::uint64_t handedOver = 0;

    explicit Staged(std::filesystem::path path) : destination(std::move(path)) {
        const SignalsHeld held;
        fd = createStagingFile(destination, temporary);
        if (fd < 0)
            throw fileError(kCannotCreate, destination, errno);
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
                throw fileError(kCannotWrite, destination, n < 0 ? errno : ENOSPC);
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
            throw fileError(kCannotWrite, destination, errno);
        const bool closed = closeFile(fd);
        fd = -1;
        if (!closed)
            throw fileError(kCannotWrite, destination, errno);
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

namespace {

Error refusal(const std::filesystem::path& path, const std::string& what, const std::string& reason) {
    Error error(utf8Of(path) + " " + what + ": " + reason + ". Hiçbir şey yazılmadı.");
    error.setFile(path);
    return error;
}

} // namespace

CommittedFiles StagedFiles::commit(const std::vector<std::filesystem::path>& obsolete) {
    for (auto& file : m_files)
        file->complete();
    for (auto& file : m_files)
        if (const std::string reason = whyNotReplaceable(file->destination); !reason.empty())
            throw refusal(file->destination, "yerine konamaz", reason);
    for (const auto& path : obsolete)
        if (const std::string reason = whyNotReplaceable(path); !reason.empty())
            throw refusal(path, "(önceki kayıttan kalan parça) silinemez", reason);

    const SignalsHeld held; // a stop waits until every file stands, or none
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        Staged& file = *m_files[i];
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(file.destination, error))) {
            const std::filesystem::path aside = besideName(file.destination);
            if (!putAside(file.destination, aside))
                undo(i, errno);
            file.aside = aside;
        }
        if (!replaceFile(file.temporary, file.destination))
            undo(i, errno);
        file.placed = true;
        file.temporary.clear();
        file.removeOnSignal.reset();
    }
    CommittedFiles committed;
    for (auto& file : m_files) {
        if (!file->aside.empty())
            removeFile(file->aside);
        file->aside.clear();
        committed.written.push_back(file->destination);
    }
    for (const auto& path : obsolete)
        if (!removeFile(path) && errno != ENOENT)
            committed.notRemoved.push_back({path, systemErrorText(errno)});
    return committed;
}

void StagedFiles::undo(std::size_t failed, int error) {
    const std::string cause = utf8Of(m_files[failed]->destination) + " yerine konamadı: " + systemErrorText(error);
    std::string states;
    bool whole = true;
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        Staged& file = *m_files[i];
        std::string state;
        if (file.placed && !file.aside.empty()) {
            if (replaceFile(file.aside, file.destination)) {
                state = "önceki hali geri kondu";
                file.aside.clear();
            } else {
                whole = false;
                state = "YENİ hali duruyor, önceki hali " + utf8Of(file.aside.filename()) + " adıyla saklı";
            }
        } else if (file.placed) {
            if (removeFile(file.destination)) {
                state = "yeni dosya kaldırıldı (önceden yoktu)";
            } else {
                whole = false;
                state = "YENİ hali duruyor (önceden yoktu)";
            }
        } else if (!file.aside.empty()) {
            // Put aside by a rename, not yet replaced: it goes back under its name.
            std::error_code ignored;
            bool back = true;
            if (std::filesystem::exists(std::filesystem::symlink_status(file.destination, ignored)))
                removeFile(file.aside);
            else
                back = replaceFile(file.aside, file.destination);
            whole = whole && back;
            state = back ? "değişmedi" : "önceki hali " + utf8Of(file.aside.filename()) + " adıyla saklı";
            file.aside.clear();
        } else {
            state = "değişmedi";
        }
        states += (states.empty() ? "" : "; ") + utf8Of(file.destination) + ": " + state;
    }
    if (whole) {
        Error e(cause + ". Yerine konmuş dosyalar geri alındı; hiçbir şey değişmedi.");
        e.setFile(m_files[failed]->destination);
        throw e;
    }
    IncompleteSaveError e(cause + ". Kayıt yarıda kaldı ve geri alınamadı. Dosyaların durumu: " + states + ".");
    e.setFile(m_files[failed]->destination);
    throw e;
}

void StagedFiles::removeLeftovers(const std::vector<std::filesystem::path>& files) {
    std::map<std::filesystem::path, std::set<std::string>> names; // by folder
    for (const auto& file : files)
        names[folderOf(file)].insert(utf8Of(file.filename()));
    for (const auto& [folder, wanted] : names) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            std::string destination;
            if (isBesideName(utf8Of(entry.path().filename()), destination) && wanted.count(destination) > 0 &&
                entry.is_regular_file(error) && !entry.is_symlink(error))
                removeFile(entry.path());
        }
    }
}

} // namespace velkor
