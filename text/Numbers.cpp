/*
 * Parses and formats numbers with std::from_chars and std::to_chars, which do not depend on the C
 * locale. Parsing first checks a strict decimal grammar on the blank-trimmed text and only then
 * converts. Fixed and general formatting share one rounding rule: the value is expanded to 18
 * significant digits, and those digits are rounded half away from zero. A binary value just below
 * a decimal tie therefore rounds down. formatFixed tries scaledRoundedQuickly, then scaledRounded,
 * before it rounds the digit string directly.
 */
#include "text/Numbers.h"

#include "text/Encoding.h"
#include "platform/Error.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace velkor {

namespace {

std::string trimBlanks(const std::string& text) {
    // Only spaces are trimmed, so a tab makes the text fail the grammar.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Checks [sign] digits [. digits] [(e|E) [sign] digits] with at least one mantissa digit.
bool isDecimalNumber(const std::string& s, bool allowFraction) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (!allowFraction)
        return digits > 0 && i == s.size();
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the point are counted, so ".5" and "5." pass and a lone "." fails.
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return i == s.size();
}

// The value's decimal expansion to 18 significant digits: digits "d0d1...d17" and the exponent of d0.
struct Expansion {
    std::string digits;
    int exponent = 0;
};

Expansion expand18(double magnitude) {
    char buffer[40];
    // Precision 17 in scientific form gives 18 significant digits. For example, 12.3125 gives
    // "1.23125000000000000e+01": the digits are 123125000000000000 and the exponent is 1.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17).ptr;
    // "d.ddddddddddddddddde+XX": 18 digits around the point, then the exponent.
    Expansion e;
    e.digits.reserve(18);
    const char* p = buffer;
    for (; p != end && *p != 'e'; ++p)
        if (isDigit(*p))
            e.digits += *p;
    // from_chars does not take a leading '+', so it is skipped. A '-' is read as part of the
    // exponent.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, e.exponent);
    return e;
}

// Keeps the first `keep` digits of the expansion, rounding half away from zero on the digit after
// them. Returns the kept digits (possibly one longer after a carry, "0" when nothing is kept).
std::string roundDigits(const Expansion& e, int keep, bool& carried) {
    carried = false;
    // A negative count means the cut lies more than one place left of the first digit, so the
    // value rounds to zero.
    if (keep < 0)
        return "0";
    // Asking for more digits than the expansion holds pads with zeros, as 1e20 at 2 decimals keeps
    // 23.
    if (keep >= static_cast<int>(e.digits.size()))
        return e.digits + std::string(keep - e.digits.size(), '0');
    std::string kept = e.digits.substr(0, keep);
    // With keep 0 the kept string is empty and the first digit decides. For example, 0.0005 at 3
    // decimals has exponent −4, keep 0 and digit 5, so a '1' is inserted and carried is set.
    if (e.digits[keep] >= '5') {
        int i = keep - 1;
        // The carry turns trailing nines to zeros. If every digit was a nine, a leading 1 makes
        // the string one longer, which carried reports.
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i >= 0)
            ++kept[i];
        else {
            kept.insert(kept.begin(), '1');
            carried = true;
        }
    }
    return kept.empty() ? "0" : kept;
}

std::string nonFinite(double value) {
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

} // namespace

std::optional<double> tryParseNumber(const std::string& text) {
    const std::string s = trimBlanks(text);
    if (!isDecimalNumber(s, true))
        return std::nullopt;
    // The grammar check guarantees that s is non-empty. from_chars rejects a leading '+', so it is
    // stepped over.
    const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
    double value = 0;
    const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
    // A value outside double's range, such as 1e400, comes back as an error and gives nullopt.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

double parseNumber(const std::string& text) {
    if (const auto value = tryParseNumber(text))
        return *value;
    // The message uses the text converted to UTF-8, so Turkish letters read correctly.
    throw ConversionError(cp1254ToUtf8(text));
}

std::optional<long long> tryParseInteger(const std::string& text) {
    const std::string s = trimBlanks(text);
    if (!isDecimalNumber(s, false))
        return std::nullopt;
    const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
    long long value = 0;
    const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

long long parseInteger(const std::string& text) {
    if (const auto value = tryParseInteger(text))
        return *value;
    throw Error("'" + cp1254ToUtf8(text) + "' is not a valid integer value");
}

std::optional<std::uint64_t> scaledRounded(double magnitude, int decimals) {
    if (!std::isfinite(magnitude) || decimals < 0 || decimals > 9)
        return std::nullopt;
    if (const auto quick = scaledRoundedQuickly(magnitude, decimals))
        return quick;
    const Expansion e = expand18(std::fabs(magnitude));
    bool carried = false;
    const std::string digits = magnitude == 0 ? "0" : roundDigits(e, e.exponent + decimals + 1, carried);
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // More than 18 digits is refused even where it would fit, which keeps every result below
    // 10^18. formatFixed then formats from the digit string.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.size() > 18)
        return std::nullopt;
    return value;
}

std::string formatFixed(double value, int decimals, int width) {
    std::string text;
    if (!std::isfinite(value)) {
        text = nonFinite(value);
    } else {
        // The digits of the value times 10^decimals as an integer.
        std::string mantissa;
        // The sign is added separately below, from the value itself.
        auto scaled = scaledRoundedQuickly(value, decimals);
        if (!scaled)
            scaled = scaledRounded(value, decimals);
        if (scaled) {
            char digits[24];
            mantissa.assign(digits, std::to_chars(digits, digits + sizeof digits, *scaled).ptr);
        } else {
            // Values too large for the integer path, such as 1e20 at 2 decimals, are formatted
            // from the padded digit string.
            const Expansion e = expand18(std::fabs(value));
            bool carried = false;
            mantissa = roundDigits(e, e.exponent + decimals + 1, carried);
        }
        // At least one integer digit must precede the point, so the digits "1" at 3 decimals
        // become "0001", that is 0.001.
        if (static_cast<int>(mantissa.size()) <= decimals)
            mantissa.insert(0, decimals + 1 - mantissa.size(), '0');
        const std::size_t point = mantissa.size() - decimals;
        text.reserve(mantissa.size() + 2 + (width > 0 ? width : 0));
        // The sign comes from the value, so a negative that rounds to zero still prints '-', while
        // -0.0 prints none.
        if (value < 0)
            text += '-';
        text.append(mantissa, 0, point);
        if (decimals > 0) {
            text += '.';
            text.append(mantissa, point);
        }
    }
    // Padding on the left never shortens text wider than the field, and it also applies to NAN and
    // INF.
    if (static_cast<int>(text.size()) < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

std::string formatGeneral(double value) {
    if (!std::isfinite(value))
        return nonFinite(value);
    if (value == 0)
        return "0";
    constexpr int kPrecision = 15;
    Expansion e = expand18(std::fabs(value));
    bool carried = false;
    std::string digits = roundDigits(e, kPrecision, carried);
    // A carry makes 16 digits, so the last one, a zero, is dropped and the exponent grows. For
    // example, 99.99999999999999 ends as the digits "1" with exponent 2 and prints as 100.
    int exponent = e.exponent + (carried ? 1 : 0);
    if (carried)
        digits.pop_back();
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text = value < 0 ? "-" : "";
    const double magnitude = std::fabs(value);
    // For example, 0.000001 gives 1E-6, while 0.00005 has exponent −5 and prints as 0.00005.
    if (exponent >= kPrecision || magnitude < 0.00001) {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        text += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        // After "0." come −exponent−1 zeros. For example, 0.1+0.2 rounds to the digits "3" with
        // exponent −1, which gives 0.3.
        text += "0." + std::string(-exponent - 1, '0') + digits;
    } else {
        const std::size_t intDigits = exponent + 1;
        // Digits shorter than the integer part are padded with zeros, as 90 gives the digit "9"
        // and two integer places.
        if (digits.size() <= intDigits) {
            text += digits + std::string(intDigits - digits.size(), '0');
        } else {
            text += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    }
    return text;
}

std::int64_t roundHalfEven(double value) {
    // nearbyint rounds in the current rounding mode, which in the default mode takes ties to even.
    const double rounded = std::nearbyint(value);
    // Values from 2^63 up, and non-finite results, do not fit int64_t, so they throw instead of
    // reaching the cast.
    if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.2233720368547758e18)
        throw FloatingPointError(kInvalidOperation);
    return static_cast<std::int64_t>(rounded);
}

} // namespace velkor
