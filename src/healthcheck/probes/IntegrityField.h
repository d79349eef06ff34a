#pragma once

#include "healthcheck/probes/IntegrityChecksum.h"

namespace integrity {

// The marker of the reserved field, copied out of the field this program
// carries. The bytes exist once in the executable: the probe searches for
// them at run time, so no second copy may be compiled in anywhere.
void reservedMarker(unsigned char (&marker)[kMarkerSize]);

} // namespace integrity
