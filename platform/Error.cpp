#include "platform/Error.h"

#include <cstring>

#include <string_view>

namespace velkor {

void Error::setFile(const std::filesystem::path& file) {
    if (m_file.empty())
        m_file = file;
}

void Error::setLine(std::size_t line) {
    if (m_line == 0)
        m_line = line;
}

void Error::setOffset(std::uint64_t offset) {
    if (!m_offset)
        m_offset = offset;
}

ConversionError::ConversionError(const std::string& text)
    : Error("'" + text + "' is not a valid floating point value") {}

CancelledError::CancelledError() : Error("İşlem iptal edildi.") {}

std::string placeText(const Error& error) {
    if (error.file().empty())
        return {};
    std::string text = error.file().string();
    if (error.line() == 0 && !error.offset() && std::string_view(error.what()).find(text) != std::string_view::npos)
        return {};
    if (error.line() > 0)
        text += ":" + std::to_string(error.line());
    else if (error.offset())
        text += " (bayt " + std::to_string(*error.offset()) + ")";
    return text;
}

std::string systemErrorText(int error) {
    char buffer[256] = {};
#ifdef _WIN32
    ::strerror_s(buffer, sizeof buffer, error);
    return buffer;
#else
    // The GNU strerror_r returns the text, which may or may not be in the buffer.
    return ::strerror_r(error, buffer, sizeof buffer);
#endif
}

} // namespace velkor
