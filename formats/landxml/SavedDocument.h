#pragma once

#include "platform/TextSink.h"

#include <memory>
#include <string>

namespace velkor {

// A LandXML document as it is saved: the writers' Windows-1254 text turned into UTF-8 with every line
// ended by CR LF, passed on to `out` piece by piece. finish() ends a last line that has no line end.
class SavedDocumentSink : public TextSink {
public:
    explicit SavedDocumentSink(TextSink& out);
    ~SavedDocumentSink() override;
    void write(std::string_view text) override;
    void finish();

private:
    class Filter;
    TextSink& m_out;
    std::unique_ptr<Filter> m_filter;
    std::string m_buffer;
};

// The document's whole text as saved.
std::string savedDocumentText(const std::string& document);

} // namespace velkor
