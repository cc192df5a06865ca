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

// Puts blanks in front of `text` until it is at least `width` long; never cuts.
std::string padLeft(const std::string& text, std::size_t width);

// Rounds to n decimals: value * 10^n to the nearest integer (halves to even), divided by 10^n.
double roundDecimals(int n, double value);

} // namespace velkor
