#pragma once

#include "model/Alignment.h"

#include <cstddef>
#include <optional>
#include <string>

namespace velkor {

// A byte range [begin, end) of the document.
struct DocumentRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Where the document writes element number `element` of alignment number `alignment` (its Line,
// Curve or Spiral, start tag to end tag); nothing when it has no such element.
std::optional<DocumentRange> elementRange(const std::string& document, std::size_t alignment, std::size_t element);

// Where the document writes profile point number `point` of alignment number `alignment`, whose
// profile is `profile` (its PVI or ParaCurve line); a curve's start and end have no line of their own
// and give their curve's.
std::optional<DocumentRange> profilePointRange(const std::string& document, std::size_t alignment,
                                               const Profile& profile, std::size_t point);

} // namespace velkor
