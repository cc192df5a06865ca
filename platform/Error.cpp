/*
 * Records where an Error was met and turns errors into Turkish text for the user. Each setter
 * keeps only the first value it gets. When atLine, atOffset or inFile wrap nested readers, the
 * innermost reader's place therefore stands and outer wrappers only fill what is missing.
 * placeText formats that place for a person, and systemErrorText maps errno values to Turkish
 * wording.
 */
#include "platform/Error.h"

#include "platform/Files.h"

#include <cerrno>
#include <utility>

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

// An offset of 0 is a real place, so the check asks whether the optional is empty and not whether
// the value is zero.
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
    std::string text = utf8Of(error.file());
    // With no line and no offset, a message that already contains the file's UTF-8 path, as the
    // folder-lock and file-creation messages do, would only repeat it, so no place is given.
    if (error.line() == 0 && !error.offset() && std::string_view(error.what()).find(text) != std::string_view::npos)
        return {};
    if (error.line() > 0)
        text += ":" + std::to_string(error.line());
    else if (error.offset())
        text += " (bayt " + std::to_string(*error.offset()) + ")";
    return text;
}

std::string systemErrorText(int error) {
    // The system's own texts are English under most locales; the user reads Turkish.
    static const std::pair<int, const char*> kTexts[] = {
        {ENOENT, "böyle bir dosya ya da klasör yok"},
        {EACCES, "izin yok"},
        {EPERM, "işleme izin verilmiyor"},
        {ENOSPC, "diskte yer kalmadı"},
        {EFBIG, "dosya izin verilen boyutu aşıyor"},
        {EROFS, "dosya sistemi yalnız okunabilir"},
        {EEXIST, "dosya zaten var"},
        {EISDIR, "bu bir klasör"},
        {ENOTDIR, "yolun bir parçası klasör değil"},
        {EMFILE, "açık dosya sayısı sınırda"},
        {ENFILE, "sistemde açık dosya sayısı sınırda"},
        {EIO, "giriş/çıkış hatası"},
        {ENAMETOOLONG, "dosya adı çok uzun"},
        {ELOOP, "çok fazla sembolik bağ"},
        {EBUSY, "dosya ya da aygıt meşgul"},
        {ETXTBSY, "dosya kullanımda"},
        {EXDEV, "dosyalar ayrı dosya sistemlerinde"},
        {ENOMEM, "bellek yetmedi"},
        {EINVAL, "geçersiz değer"},
        {ENXIO, "aygıt ya da adres yok"},
        {EAGAIN, "kaynak geçici olarak kullanılamıyor"},
        {EINTR, "işlem bir sinyalle kesildi"},
        {EPIPE, "boru kapandı"},
        {ENOTEMPTY, "klasör boş değil"},
        {ENODEV, "aygıt yok"},
#ifdef EDQUOT
        {EDQUOT, "disk kotası doldu"},
#endif
    };
    for (const auto& [number, text] : kTexts)
        if (number == error)
            return text;
    // An errno value with no entry in the table, for example 123, falls through to "sistem hatası
    // 123".
    return "sistem hatası " + std::to_string(error);
}

} // namespace velkor
