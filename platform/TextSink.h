#pragma once

#include <string>
#include <string_view>

namespace velkor {

// Where a document goes as it is produced: a string in memory, or a file written on the way.
class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void write(std::string_view text) = 0;
};

// Keeps the whole text.
class StringSink : public TextSink {
public:
    void write(std::string_view text) override { m_text.append(text); }
    std::string& text() { return m_text; }

private:
    std::string m_text;
};

} // namespace velkor
