#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace velkor {

// Root of every error the program reports; what() is the exact text shown to the user. Readers add
// where they met it: the file and its line (text files) or the byte offset (drawings).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    const std::filesystem::path& file() const { return m_file; }
    std::size_t line() const { return m_line; }                 // 1-based; 0 when none
    std::optional<std::uint64_t> offset() const { return m_offset; }

    // Each is taken only the first time: the innermost reader knows best.
    void setFile(const std::filesystem::path& file);
    void setLine(std::size_t line);
    void setOffset(std::uint64_t offset);

private:
    std::filesystem::path m_file;
    std::size_t m_line = 0;
    std::optional<std::uint64_t> m_offset;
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

// A request or options that do not hold together, such as an option that does not fit the input; the
// command line answers it as a usage error.
class UsageError : public Error {
public:
    using Error::Error;
};

// A save that failed after some of its files were put in place and could not be undone: what() says
// the state of every file. The command line ends it with its own exit code.
class IncompleteSaveError : public Error {
public:
    using Error::Error;
};

// The user stopped the work.
class CancelledError : public Error {
public:
    CancelledError();
};

inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";

// The system's text for an errno value (strerror's), safe to call from any thread.
std::string systemErrorText(int error);

// Where an error was met, for a person: "FILE:LINE", "FILE (bayt N)" or "FILE"; "" when unknown or
// when the message itself names the file.
std::string placeText(const Error& error);

// Runs `action`; an Error escaping it is given `line` (when it has none) and passed on.
template <typename Action> decltype(auto) atLine(std::size_t line, Action&& action) {
    try {
        return action();
    } catch (Error& error) {
        error.setLine(line);
        throw;
    }
}

// Runs `action`; an Error escaping it is given the byte `offset` (when it has none) and passed on.
template <typename Action> decltype(auto) atOffset(std::uint64_t offset, Action&& action) {
    try {
        return action();
    } catch (Error& error) {
        error.setOffset(offset);
        throw;
    }
}

// Runs `action`; an Error escaping it is given `file` (when it has none) and passed on.
template <typename Action> decltype(auto) inFile(const std::filesystem::path& file, Action&& action) {
    try {
        return action();
    } catch (Error& error) {
        error.setFile(file);
        throw;
    }
}

} // namespace velkor
