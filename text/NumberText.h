#pragma once

#include <string>

namespace velkor {

// A number as an input wrote it: its text (outputs that copy the input copy the text) and its value.
// The value is NaN where the text is not a number and nothing needed it as one.
struct NumberText {
    std::string text;
    double value = 0;
};

// The text with its value; NaN when it is not a number (see need()).
NumberText numberText(std::string text);

// The value of a text that must be a number here. Throws ConversionError when it is not one.
double need(const NumberText& number);

} // namespace velkor
