#pragma once

// A road rebuilt from GSI road-file records alone, the way a total station stakes it: each element
// from its record (station, start point, keyword, radius or clothoid parameter) and the next record's
// station and point. It shares no code with the writers or the model's geometry, so a test that
// compares it with a design checks what the instrument would stake.

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace velkor::test {

// A GSI word's value: its 16 digits in thousandths, with its sign; `index` is "11", "72", "81"...
inline double gsiWordValue(const std::string& record, const char* index) {
    const std::size_t at = record.find(std::string(" ") + index);
    const std::size_t from = at == std::string::npos ? 1 : at + 1; // word 11 opens the record
    return std::stod(record.substr(from + 6, 17)) / 1000;
}

inline std::string gsiKeyword(const std::string& record) {
    const std::size_t at = record.find(" 71....");
    if (at == std::string::npos)
        return {};
    const std::string field = record.substr(at + 8, 16);
    return field.substr(field.find_first_not_of('0'));
}

// The records after the header, each with its keyword and station; the last must be EOP.
struct GsiRecord {
    std::string keyword;
    double station;
    const std::string* text;
};

inline std::vector<GsiRecord> gsiElementRecords(const std::vector<std::string>& records) {
    std::vector<GsiRecord> found;
    for (std::size_t r = 1; r < records.size(); ++r)
        found.push_back({gsiKeyword(records[r]), gsiWordValue(records[r], "11"), &records[r]});
    if (found.size() < 2 || found.back().keyword != "EOP")
        throw std::runtime_error("GSI road records need element records and an EOP record");
    return found;
}

// Element records and EOP, each with its station, as a road or profile built from them keeps them.
template <typename Record>
class GsiChain {
public:
    double startStation() const { return m_records.front().station; }
    double endStation() const { return m_records.back().station; }

protected:
    // The index of the element whose record starts at or before `station` (the first or the last
    // beyond the ends); the next record ends it.
    std::size_t elementAt(double station) const {
        std::size_t i = 0;
        while (i + 2 < m_records.size() && station >= m_records[i + 1].station)
            ++i;
        return i;
    }

    std::vector<Record> m_records;
};

struct StakedPoint {
    double easting = 0, northing = 0, azimuth = 0; // azimuth in radians, clockwise from north
};

struct GsiAlignmentRecord {
    std::string keyword;
    double station, parameter, easting, northing;
};

class GsiAlignment : public GsiChain<GsiAlignmentRecord> {
    using Record = GsiAlignmentRecord;

public:
    // `records`: header, element records, EOP.
    explicit GsiAlignment(const std::vector<std::string>& records) {
        for (const GsiRecord& r : gsiElementRecords(records))
            m_records.push_back({r.keyword, r.station, r.keyword == "EOP" ? 0.0 : gsiWordValue(*r.text, "72"),
                                 gsiWordValue(*r.text, "81"), gsiWordValue(*r.text, "82")});
    }

    // The point at `station`: in the element whose record starts at or before it.
    StakedPoint at(double station) const {
        const std::size_t i = elementAt(station);
        const Record& e = m_records[i];
        const Record& next = m_records[i + 1];
        const double length = next.station - e.station;
        // The element's shape from its start on a local azimuth 0; its chord to the next record's
        // point then turns it into place.
        const StakedPoint end = walk(e, length, length);
        const double turn = std::atan2(next.easting - e.easting, next.northing - e.northing) -
                            std::atan2(end.easting, end.northing);
        const StakedPoint local = walk(e, length, station - e.station);
        const double c = std::cos(turn), s = std::sin(turn);
        return {e.easting + local.easting * c + local.northing * s, e.northing - local.easting * s + local.northing * c,
                local.azimuth + turn};
    }

private:
    // Curvature (1/m, positive turning right) at `t` metres into an element of `length` metres.
    static double curvature(const Record& e, double length, double t) {
        if (e.keyword == "CURVE")
            return 1 / e.parameter;
        const double a2 = e.parameter * std::fabs(e.parameter); // signed A²
        if (e.keyword == "SPIRIN")
            return t / a2;
        if (e.keyword == "SPIROUT")
            return (length - t) / a2;
        return 0;
    }

    // Integrates position from the element's start, azimuth 0, to `distance` metres into it.
    static StakedPoint walk(const Record& e, double length, double distance) {
        const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(distance) / 0.25)) * 2);
        const double h = distance / steps;
        // Azimuth as the integral of curvature: exact for constant and linear curvature.
        const auto azimuth = [&](double t) {
            const double k0 = curvature(e, length, 0);
            return k0 * t + (curvature(e, length, t) - k0) * t / 2;
        };
        StakedPoint p;
        for (int k = 0; k <= steps; ++k) {
            const double weight = (k == 0 || k == steps) ? 1 : (k % 2 ? 4 : 2); // Simpson
            const double a = azimuth(k * h);
            p.easting += weight * std::sin(a) * h / 3;
            p.northing += weight * std::cos(a) * h / 3;
        }
        p.azimuth = azimuth(distance);
        return p;
    }
};

// A profile rebuilt from GSI vertical records: a straight grade or a parabola (parameter p: the grade
// changes by 1 over p metres) from each record's station and height to the next one's.
struct GsiProfileRecord {
    std::string keyword;
    double station, parameter, height;
};

class GsiProfile : public GsiChain<GsiProfileRecord> {
    using Record = GsiProfileRecord;

public:
    explicit GsiProfile(const std::vector<std::string>& records) {
        for (const GsiRecord& r : gsiElementRecords(records))
            m_records.push_back({r.keyword, r.station, r.keyword == "PARABOLA" ? gsiWordValue(*r.text, "72") : 0.0,
                                 gsiWordValue(*r.text, "83")});
    }

    double heightAt(double station) const {
        const std::size_t i = elementAt(station);
        const Record& e = m_records[i];
        const Record& next = m_records[i + 1];
        const double length = next.station - e.station;
        const double bend = e.parameter == 0 ? 0 : 1 / (2 * e.parameter);
        const double grade = (next.height - e.height - bend * length * length) / length;
        const double x = station - e.station;
        return e.height + grade * x + bend * x * x;
    }

};

} // namespace velkor::test
