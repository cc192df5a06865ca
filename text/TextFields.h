#pragma once

#include <filesystem>
#include <string>

namespace velkor {

// Chainage in the kilometre-plus-metre form "0+000.000;0-000.000": 1234.5678 gives 1+234.568,
// -12.3456 gives 0-012.346.
std::string stationText(double value);

// Cuts the first blank-separated field off `line` and returns it. Tabs, ",", ";", '"' and ".."
// count as blanks. An exhausted line gives empty fields.
std::string nextField(std::string& line);

// Cuts the first comma field off `text`; a leading comma is skipped first. When no comma is left the
// field is "BOS" and the text stays. `commaPos`, when given, receives the 1-based comma position (0: none).
std::string nextCommaField(std::string& text, int* commaPos = nullptr);

// Comma cutter over UTF-16 text returning a Windows-1254 field. A leading comma gives an empty field;
// when no comma is left the whole remainder is returned (and stays in the text).
std::string nextCommaFieldWide(std::u16string& text, int* commaPos = nullptr);

// Puts blanks in front of `text` until it is at least `width` long; never cuts.
std::string padLeft(const std::string& text, std::size_t width);

// Rounds to n decimals: value * 10^n to the nearest integer (halves to even), divided by 10^n.
double roundDecimals(int n, double value);

// Full path of a saved GSI part: folder of `path` + prefix + number + file name with every ".xml"
// (any case) replaced by ".gsi". C:\Yol\proje.xml, "aln_", 2 gives C:\Yol\aln_2proje.gsi.
std::filesystem::path gsiFileName(const std::filesystem::path& path, const std::string& prefix, int number);

// The 17-character signed number field of a GSI-16 word: text * 1000, rounded half-to-even,
// zero-filled to 16 digits. Throws ConversionError when the text is not a number.
std::string gsiNumber(const std::string& numberText);
// The same for a value that was read from a text (the field depends only on the value).
std::string gsiNumber(double value);

} // namespace velkor
