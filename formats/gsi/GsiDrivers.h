#pragma once

#include "formats/driver/OutputDriver.h"

namespace velkor {

// The GSI-16 road files beside the document: the numbered parts NetCAD users know (aln_1NAME.gsi ...,
// prf_1NAME.gsi ..., at most 91 records each, curve signs passed on to their transitions), or the
// instrument files (ALN00001.GSI, PRF00001.GSI, CRS00001.GSI ...) split, if at all, at a number of
// records. A design from another system has instrument files only.
const OutputDriver& gsiDriver();

} // namespace velkor
