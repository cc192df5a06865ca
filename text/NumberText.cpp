/*
 * Keeps a number's input text with its parsed value. It stores NaN instead of failing, so that
 * need() throws ConversionError only where a value is actually used.
 */
#include "text/NumberText.h"

#include "platform/Error.h"
#include "text/Encoding.h"
#include "text/Numbers.h"

#include <cmath>

namespace velkor {

NumberText numberText(std::string text) {
    NumberText number;
    number.value = tryParseNumber(text).value_or(std::nan(""));
    number.text = std::move(text);
    return number;
}

double need(const NumberText& number) {
    if (std::isnan(number.value))
        throw ConversionError(cp1254ToUtf8(number.text));
    return number.value;
}

} // namespace velkor
