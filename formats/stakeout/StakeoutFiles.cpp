/*
 * Turns a list of stakeout points into the text of one file. The CSV and plain-text forms share
 * delimited(), which writes a header and then one line per point, with every metre value rounded
 * to the millimetre. The GSI form passes each name through gsiPointName, which reduces it to the
 * ASCII characters and the length a GSI word holds, and counts the names that lose characters on
 * the way. Every form joins its lines with joinLines.
 */
#include "formats/stakeout/StakeoutFiles.h"

#include "formats/gsi/Gsi.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "text/Encoding.h"
#include "text/Lines.h"
#include "text/Numbers.h"

#include <array>
#include <utility>

namespace velkor {

namespace {

// Metres to the millimetre; a value that rounds to zero is written without a sign.
std::string millimetres(double value) {
    // A value such as -0.0004 formats as "-0.000", which the next line turns into "0.000".
    const std::string text = formatFixed(value, 3);
    return text == "-0.000" ? "0.000" : text;
}

std::string delimited(const std::vector<StakeoutPoint>& points, char separator) {
    std::vector<std::string> lines;
    lines.reserve(points.size() + 1);
    const std::array<const char*, 6> header = {"Nokta", "İstasyon", "Ofset", "Y", "X", "Z"};
    std::string line;
    for (const char* field : header)
        line += (line.empty() ? "" : std::string(1, separator)) + field;
    lines.push_back(line);
    for (const StakeoutPoint& p : points) {
        const std::string fields[] = {p.name,
                                      millimetres(p.station),
                                      millimetres(p.offset),
                                      millimetres(p.position.y),
                                      millimetres(p.position.x),
                                      p.height ? millimetres(*p.height) : std::string()};
        line = fields[0];
        for (std::size_t i = 1; i < std::size(fields); ++i)
            line += separator + fields[i];
        lines.push_back(std::move(line));
    }
    return joinLines(lines);
}

} // namespace

StakeoutForm stakeoutForm(const std::filesystem::path& file) {
    // Only ASCII letters are lowered, so ".CSV" and ".Csv" match; other bytes stay as they are.
    std::string extension = utf8Of(file.extension());
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (extension == ".csv")
        return StakeoutForm::Csv;
    if (extension == ".txt")
        return StakeoutForm::Text;
    if (extension == ".gsi")
        return StakeoutForm::Gsi;
    throw UsageError("Aplikasyon listesinin adı .csv, .txt ya da .gsi ile bitmeli: " + utf8Of(file));
}

std::string stakeoutCsv(const std::vector<StakeoutPoint>& points) { return delimited(points, ','); }

std::string stakeoutText(const std::vector<StakeoutPoint>& points) { return delimited(points, ' '); }

std::string gsiPointName(const std::string& name) {
    // Windows-1254 bytes of the Turkish letters and their ASCII letters.
    static const std::pair<char, char> kTurkish[] = {{'\xC7', 'C'}, {'\xE7', 'c'}, {'\xD0', 'G'}, {'\xF0', 'g'},
                                                     {'\xDD', 'I'}, {'\xFD', 'i'}, {'\xD6', 'O'}, {'\xF6', 'o'},
                                                     {'\xDE', 'S'}, {'\xFE', 's'}, {'\xDC', 'U'}, {'\xFC', 'u'}};
    // Converted to Windows-1254 first, so each Turkish letter is one byte the table below can
    // match.
    std::string ascii = utf8ToCp1254(name);
    for (char& c : ascii) {
        // Printable ASCII other than the blank is kept. The blank, control bytes and bytes above
        // 0x7E fail this test whether char is signed or not, and become "_" unless the table gives
        // them a letter.
        if (c >= 0x21 && c <= 0x7E)
            continue;
        char letter = '_';
        for (const auto& [turkish, plain] : kTurkish)
            if (c == turkish)
                letter = plain;
        c = letter;
    }
    // Keeps the last kGsiWordCharacters characters, so the station written at the end of a
    // generated name survives the cut.
    return ascii.size() > kGsiWordCharacters ? ascii.substr(ascii.size() - kGsiWordCharacters) : ascii;
}

std::string stakeoutGsi(const std::vector<StakeoutPoint>& points, std::size_t* shortened) {
    std::vector<std::string> records;
    records.reserve(points.size());
    std::size_t cut = 0;
    for (const StakeoutPoint& p : points) {
        // Measures the same Windows-1254 length that gsiPointName cuts by; the letter mapping
        // keeps one byte per byte, so the count matches the names actually shortened.
        if (utf8ToCp1254(p.name).size() > kGsiWordCharacters)
            ++cut;
        records.push_back(gsiPointRecord(gsiPointName(p.name), p.position.y, p.position.x, p.height));
    }
    // A null pointer is allowed and just skips the count.
    if (shortened)
        *shortened = cut;
    return joinLines(records);
}

} // namespace velkor
