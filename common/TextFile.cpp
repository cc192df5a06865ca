#include "common/TextFile.h"

#include "common/Error.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace velkor {

namespace {

bool readWhole(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    bytes = std::move(buffer).str();
    return true;
}

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

} // namespace

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text, start, i - start);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text, start, text.size() - start);
    return lines;
}

std::vector<std::string> readTextLines(const std::filesystem::path& path) {
    std::string bytes;
    if (!readWhole(path, bytes))
        return {};
    return splitLines(bytes);
}

std::vector<std::string> loadLines(const std::filesystem::path& path) {
    std::string bytes;
    if (!readWhole(path, bytes))
        throw Error("Cannot open file \"" + path.string() + "\". " + std::strerror(errno));
    return splitLines(bytes);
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

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw Error("Cannot create file \"" + path.string() + "\". " + std::strerror(errno));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw Error("Cannot write file \"" + path.string() + "\". " + std::strerror(errno));
}

void saveLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    writeFile(path, joinLines(lines));
}

bool copyFileQuietly(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
}

void removeQuietly(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

std::string replaceAll(const std::string& text, const std::string& from, const std::string& to,
                       bool ignoreCase) {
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
