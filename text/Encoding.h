#pragma once

#include <string>

namespace velkor {

// Windows-1254 bytes to UTF-8 and back. Characters without a Windows-1254 byte become '?'.
std::string cp1254ToUtf8(const std::string& text);
std::string utf8ToCp1254(const std::string& text);

// Windows-1254 bytes to UTF-16 and back.
std::u16string cp1254ToUtf16(const std::string& text);
std::string utf16ToCp1254(const std::u16string& text);

// True when the bytes are valid UTF-8 and hold at least one character beyond ASCII.
bool isUtf8WithNonAscii(const std::string& bytes);

// Lower-case mapping of one Windows-1254 byte (I gives i, İ gives i, Ş gives ş, Ğ gives ğ ...).
char lowerCp1254(char c);

// True for a Windows-1254 letter or digit.
bool isAlphaNumericCp1254(char c);

// The Windows-1254 text of an input file's bytes. A file that is valid UTF-8 and holds letters beyond
// ASCII was saved as UTF-8: it is read as such; where a character has no Windows-1254 byte the file is
// refused (Error) rather than read wrongly. A UTF-8 byte-order mark is dropped.
std::string inputText(std::string bytes);

} // namespace velkor
