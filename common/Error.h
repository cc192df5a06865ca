#pragma once

#include <stdexcept>
#include <string>

namespace velkor {

// Root of every error the program reports; what() is the exact text shown to the user.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text read as a number that is not one: "'TEXT' is not a valid floating point value".
class ConversionError : public Error {
public:
    explicit ConversionError(const std::string& text);
};

// Floating-point division by zero or an invalid operation (0/0, square root of a negative number).
class FloatingPointError : public Error {
public:
    using Error::Error;
};

inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";

} // namespace velkor
