/*
 * Gives the run a folder for its work files and the fixed paths inside it, and cleans up after
 * runs that ended early. forUser picks the folder: on Windows the system temporary folder itself,
 * elsewhere a per-user subfolder that must pass ownership and permission checks before use. The
 * write overloads pass straight to writeFreshFile. removeAbandonedFolders and createUniqueFolder
 * work on prefixed folders with six random characters, which runs create and lock.
 */
#include "platform/WorkFolder.h"

#include "platform/Error.h"
#include "platform/FileLock.h"
#include "platform/Files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>

#ifdef _WIN32
#include <direct.h>
#include <random>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velkor {

WorkFolder WorkFolder::forUser() {
#ifdef _WIN32
    return WorkFolder(std::filesystem::temp_directory_path());
#else
    // The system temporary folder is shared by all users; the work files live in a private folder.
    const uid_t uid = getuid();
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error)
        throw Error("Geçici klasör bulunamadı: " + error.message());
    const std::filesystem::path folder = temp / ("velkor-" + std::to_string(uid));
    // EEXIST is accepted so a folder left by an earlier run is reused; the lstat check below
    // decides whether it may be.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw Error("Geçici klasör oluşturulamadı: " + utf8Of(folder) + " (" + systemErrorText(errno) + ")");
    struct stat info {};
    // lstat rather than stat, so a symbolic link planted under this name fails S_ISDIR instead of
    // being followed.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw Error("Geçici klasör kullanılamaz: " + utf8Of(folder) +
                    " başka bir kullanıcıya ait ya da başkaları tarafından yazılabilir.");
    return WorkFolder(folder);
#endif
}

std::vector<std::filesystem::path> WorkFolder::files() const {
    return {reportCopy(), workFile(), crossSectionCopy(), alignmentGsi(), profileGsi(), templateGsi()};
}

void WorkFolder::removeGsiFiles() const {
    for (const auto& file : {alignmentGsi(), profileGsi(), templateGsi()})
        removeQuietly(file);
}

void WorkFolder::write(const std::filesystem::path& file, std::string_view bytes) const {
    writeFreshFile(file, bytes);
}

void WorkFolder::write(const std::filesystem::path& file, const std::function<void(TextSink&)>& produce) const {
    writeFreshFile(file, produce);
}

void removeAbandonedFolders(const std::filesystem::path& parent, const std::string& prefix) {
    constexpr auto kYoungest = std::chrono::seconds(10);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
        const std::string name = utf8Of(entry.path().filename());
        // With prefix "ab", only a ten-character name such as "abX1y2Z3" passes: the prefix, then
        // six letters or digits.
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix) ||
            !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            continue;
        if (!entry.is_directory(error) || entry.is_symlink(error))
            continue;
#ifndef _WIN32
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || info.st_uid != ::geteuid())
            continue;
#endif
        const auto written = std::filesystem::last_write_time(entry.path(), error);
        // A folder whose time cannot be read is kept, and so is one younger than ten seconds,
        // whose run may not have locked it yet.
        if (error || std::filesystem::file_time_type::clock::now() - written < kYoungest)
            continue;
        if (folderIsFree(entry.path()))
            std::filesystem::remove_all(entry.path(), error);
    }
}

bool createUniqueFolder(std::string& pattern) {
#ifdef _WIN32
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Each attempt overwrites the last six characters, so `pattern` must hold at least six.
        for (std::size_t i = pattern.size() - 6; i < pattern.size(); ++i)
            pattern[i] = kLetters[random() % (sizeof kLetters - 1)];
        if (::_wmkdir(pathFromUtf8(pattern).c_str()) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
#else
    // mkdtemp needs the pattern to end in "XXXXXX" and writes the chosen name into it in place.
    return mkdtemp(pattern.data()) != nullptr;
#endif
}

} // namespace velkor
