/*
 * Builds the message text of a failed number conversion error.
 */
#include "common/Error.h"

namespace velkor {

ConversionError::ConversionError(const std::string& text)
    : Error("'" + text + "' is not a valid floating point value") {}

} // namespace velkor
