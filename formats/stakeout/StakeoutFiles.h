#pragma once

#include "formats/stakeout/StakeoutPoints.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velkor {

// The forms a stakeout list is written in, chosen by the file's extension.
enum class StakeoutForm { Csv, Text, Gsi };

// The form for a file name: ".csv", ".txt" or ".gsi" (any case). Throws UsageError for another.
StakeoutForm stakeoutForm(const std::filesystem::path& file);

// The list as comma-separated UTF-8 text, CR LF after every line: the header
// "Nokta,İstasyon,Ofset,Y,X,Z", then one line per point with its name, station, offset, easting,
// northing and height in metres with three decimals (the height empty where there is none).
std::string stakeoutCsv(const std::vector<StakeoutPoint>& points);

// The same lines with a blank between the fields, for instruments that read plain text.
std::string stakeoutText(const std::vector<StakeoutPoint>& points);

// The list as GSI-16 point records (gsiPointRecord), CR LF after each. A name is written in ASCII
// (Turkish letters without their marks, other characters as "_") and, where it is longer than a GSI
// word holds, by its last characters. `shortened` counts the names that had to be cut.
std::string stakeoutGsi(const std::vector<StakeoutPoint>& points, std::size_t* shortened = nullptr);

// The name a point takes in a GSI file.
std::string gsiPointName(const std::string& name);

} // namespace velkor
