#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace velkor {

// The colours of XML text, as Scintilla's XML lexer numbers its styles (the view's style settings come
// from QScintilla's XML lexer).
enum class XmlStyle : int {
    Text = 0,
    Tag = 1,
    Attribute = 3,
    Value = 6,
    Other = 8,
    Comment = 9,
    Entity = 10,
    TagEnd = 11,
    DeclarationStart = 12,
    DeclarationEnd = 13,
};

// A run of bytes of one style.
struct StyleRun {
    std::size_t length = 0;
    XmlStyle style = XmlStyle::Text;
    bool operator==(const StyleRun&) const = default;
};

// The styles of one line of XML, given whether it starts inside a tag (a start tag whose attributes go on
// over several lines). Adjacent bytes of one style make one run; the runs cover the line.
std::vector<StyleRun> xmlLineStyle(std::string_view line, bool insideTag);

// Whether the text after `line` is inside a tag: its last "<" has no ">" after it. Nothing when the line
// holds neither.
enum class TagState { Inside, Outside, Unknown };
TagState tagStateAfter(std::string_view line);

} // namespace velkor
