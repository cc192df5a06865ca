/*
 * Reads, decodes and writes the program's text files and edits text. Input goes through
 * readInputFile for the raw bytes, then inputText to become Windows-1254 text, which splitLines
 * cuts into lines. Output goes the other way: joinLines puts CR LF after every line, and
 * writeFreshFile replaces any file of that name. Failures are thrown as Error, with the file
 * attached where there is one.
 */
#include "common/TextFile.h"

#include "common/Encoding.h"
#include "common/Error.h"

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

namespace {

// Folds only the 26 ASCII capitals; every byte above 127 passes unchanged, so a Windows-1254
// capital such as İ never matches a small letter here.
char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

} // namespace

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text, start, i - start);
        // Either break character ends a line, and CR LF is taken as one break, so "a\r\nb\rc\n"
        // gives a, b and c.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A final break opens no empty last line, but an empty line between two breaks is kept:
    // "a\n\n" gives a and an empty line.
    if (start < text.size())
        lines.emplace_back(text, start, text.size() - start);
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void writeFreshFile(const std::filesystem::path& path, std::string_view bytes) {
    const auto fail = [&](int error) {
        Error e("Cannot create file \"" + path.string() + "\". " + std::strerror(error));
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
    // A file of that name is removed first. O_EXCL then makes creation fail if anything appears at
    // the path meanwhile, and O_NOFOLLOW refuses a symbolic link, so the bytes go only into a file
    // created here.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw fail(errno);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw fail(errno);
    std::size_t done = 0;
    // write() may take fewer bytes than asked, so the loop goes on from where it stopped. An
    // interrupted call is retried, and a call that writes nothing is reported as a full disk.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // On failure the partly written file is removed, so no truncated output is left behind.
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(path.c_str());
            throw fail(error);
        }
        done += static_cast<std::size_t>(n);
    }
    // A failed close can be the first report of a failed write, so it also removes the file.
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
        throw failure(std::string("Dosya açılamadı: ") + std::strerror(errno));
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        throw failure(std::string("Dosya okunamadı: ") + std::strerror(errno));
    std::string bytes = std::move(buffer).str();
    if (bytes.empty())
        throw failure("Dosya boş.");
    return bytes;
}

std::string inputText(std::string bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    // Bytes that are not valid UTF-8, or that are plain ASCII, are taken as Windows-1254 already
    // and returned unchanged.
    if (!isUtf8WithNonAscii(bytes))
        return bytes;
    std::string text = utf8ToCp1254(bytes);
    // Converting back must give the same bytes. A character with no Windows-1254 byte has become
    // '?' and breaks the round trip, so the file is refused rather than read with wrong letters.
    if (cp1254ToUtf8(text) != bytes)
        throw Error("Dosya UTF-8 olarak kaydedilmiş ve Windows-1254'te olmayan karakterler içeriyor; "
                    "NetCAD dosyaları Windows-1254 (Türkçe) olmalı.");
    return text;
}

void removeQuietly(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

std::string replaceAll(const std::string& text, const std::string& from, const std::string& to,
                       bool ignoreCase) {
    // An empty pattern would match everywhere without moving on, so the text comes back unchanged.
    if (from.empty())
        return text;
    std::string result;
    result.reserve(text.size());
    const auto matchesAt = [&](std::size_t i) {
        if (i + from.size() > text.size())
            return false;
        for (std::size_t k = 0; k < from.size(); ++k) {
            const char a = text[i + k];
            const char b = from[k];
            if (ignoreCase ? foldAscii(a) != foldAscii(b) : a != b)
                return false;
        }
        return true;
    };
    // Matches are taken left to right without overlap, and the inserted text is not searched
    // again: replacing "aa" by "b" in "aaa" gives "ba".
    for (std::size_t i = 0; i < text.size();) {
        if (matchesAt(i)) {
            result += to;
            i += from.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

} // namespace velkor
