#pragma once

#include <string>

namespace velkor {

// Windows-1254 bytes to UTF-8 and back. Characters without a Windows-1254 byte become '?'.
std::string Cp1254ToUtf8(const std::string& text);
std::string Utf8ToCp1254(const std::string& text);

// Windows-1254 bytes to UTF-16 and back.
std::u16string Cp1254ToUtf16(const std::string& text);
std::string Utf16ToCp1254(const std::u16string& text);

// Lower-case mapping of one Windows-1254 byte (I gives i, İ gives i, Ş gives ş, Ğ gives ğ ...).
char LowerCp1254(char c);

// True for a Windows-1254 letter or digit.
bool IsAlphaNumericCp1254(char c);

} // namespace velkor
