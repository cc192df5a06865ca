#include "platform/Files.h"

#include "platform/Error.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace velkor {

void writeFreshFile(const std::filesystem::path& path, std::string_view bytes) {
    const auto fail = [&](int error) {
        Error e("Cannot create file \"" + path.string() + "\". " + systemErrorText(error));
        e.setFile(path);
        return e;
    };
#ifdef _WIN32
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw fail(errno);
#else
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw fail(errno);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw fail(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(path.c_str());
            throw fail(error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        throw fail(error);
    }
#endif
}

std::string readInputFile(const std::filesystem::path& path) {
    const auto failure = [&](const std::string& message) {
        Error error(message);
        error.setFile(path);
        return error;
    };
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        throw failure("Dosya bulunamadı.");
    if (std::filesystem::is_directory(status))
        throw failure("Bu bir klasör; bir dosya seçilmeli.");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw failure(std::string("Dosya açılamadı: ") + systemErrorText(errno));
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        throw failure(std::string("Dosya okunamadı: ") + systemErrorText(errno));
    std::string bytes = std::move(buffer).str();
    if (bytes.empty())
        throw failure("Dosya boş.");
    return bytes;
}

void removeQuietly(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

std::filesystem::path pathFromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace velkor
