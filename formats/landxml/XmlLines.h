#pragma once

#include <string>
#include <string_view>

namespace velkor {

// Appends one line of a document: `tabs` tab characters, the text, CR LF.
void line(std::string& xml, int tabs, std::string_view text);

} // namespace velkor
