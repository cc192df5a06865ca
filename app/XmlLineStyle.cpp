/*
 * Styles one line of XML in a single left-to-right pass with two modes: outside a tag it picks out
 * comments, declaration and tag openings, entities and plain text, and inside a tag it picks out
 * tag ends, quoted values and attribute names. Each piece goes to Runs, which merges neighbours of
 * the same style, so the runs cover the line exactly. A comment or quote left open runs to the
 * line's end; only the in-tag mode carries to the next line, through tagStateAfter.
 */
#include "app/XmlLineStyle.h"

namespace velkor {

namespace {

// Quotes, '<' and '&' count as name bytes here, so the attribute loop stops at quotes itself.
bool isNameByte(char c) { return c != ' ' && c != '\t' && c != '=' && c != '>' && c != '/' && c != '?' && c != '\r' && c != '\n'; }

// Collects styled bytes into runs.
class Runs {
public:
    // Empty pieces are dropped; two spaces inside a tag give one Other run of length 2.
    void add(std::size_t length, XmlStyle style) {
        if (length == 0)
            return;
        if (!m_runs.empty() && m_runs.back().style == style)
            m_runs.back().length += length;
        else
            m_runs.push_back({length, style});
    }
    std::vector<StyleRun> take() { return std::move(m_runs); }

private:
    std::vector<StyleRun> m_runs;
};

} // namespace

std::vector<StyleRun> xmlLineStyle(std::string_view line, bool insideTag) {
    Runs runs;
    std::size_t i = 0;
    const std::size_t n = line.size();
    const auto startsWith = [&](std::string_view text) { return line.substr(i).starts_with(text); };
    while (i < n) {
        if (insideTag) {
            const char c = line[i];
            // The two-byte ends are tested before a lone '>' so they get their own styles.
            if (startsWith("/>")) {
                runs.add(2, XmlStyle::TagEnd);
                i += 2;
                insideTag = false;
            } else if (startsWith("?>")) {
                runs.add(2, XmlStyle::DeclarationEnd);
                i += 2;
                insideTag = false;
            } else if (c == '>') {
                runs.add(1, XmlStyle::Tag);
                ++i;
                insideTag = false;
            } else if (c == '"' || c == '\'') {
                const std::size_t close = line.find(c, i + 1);
                const std::size_t end = close == std::string_view::npos ? n : close + 1;
                runs.add(end - i, XmlStyle::Value);
                i = end;
            } else if (isNameByte(c)) {
                std::size_t end = i;
                while (end < n && isNameByte(line[end]) && line[end] != '"' && line[end] != '\'')
                    ++end;
                runs.add(end - i, XmlStyle::Attribute);
                i = end;
            } else {
                runs.add(1, XmlStyle::Other);
                ++i;
            }
            continue;
        }
        if (startsWith("<!--")) {
            // The search starts past the opener, so "<!-->" does not close itself.
            const std::size_t close = line.find("-->", i + 4);
            const std::size_t end = close == std::string_view::npos ? n : close + 3;
            runs.add(end - i, XmlStyle::Comment);
            i = end;
        } else if (startsWith("<?")) {
            std::size_t end = i + 2;
            while (end < n && isNameByte(line[end]))
                ++end;
            runs.add(end - i, XmlStyle::DeclarationStart);
            i = end;
            insideTag = true;
        } else if (line[i] == '<') {
            std::size_t end = i + 1;
            if (end < n && line[end] == '/')
                ++end;
            while (end < n && isNameByte(line[end]))
                ++end;
            runs.add(end - i, XmlStyle::Tag);
            i = end;
            insideTag = true;
        } else if (line[i] == '&') {
            // The entity runs to the next ';' anywhere on the line, so "a & b;" styles "& b;" as
            // one Entity; without a ';' only the '&' is an Entity.
            const std::size_t close = line.find(';', i);
            const std::size_t end = close == std::string_view::npos ? i + 1 : close + 1;
            runs.add(end - i, XmlStyle::Entity);
            i = end;
        } else {
            std::size_t end = i;
            while (end < n && line[end] != '<' && line[end] != '&')
                ++end;
            runs.add(end - i, XmlStyle::Text);
            i = end;
        }
    }
    return runs.take();
}

TagState tagStateAfter(std::string_view line) {
    // "<a x=1" gives Inside, while "<a>" and "x > y" give Outside.
    const std::size_t open = line.rfind('<');
    const std::size_t close = line.rfind('>');
    if (open == std::string_view::npos && close == std::string_view::npos)
        return TagState::Unknown;
    if (open == std::string_view::npos)
        return TagState::Outside;
    return close == std::string_view::npos || close < open ? TagState::Inside : TagState::Outside;
}

} // namespace velkor
