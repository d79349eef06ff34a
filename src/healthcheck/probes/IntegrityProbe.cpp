#include "healthcheck/probes/IntegrityProbe.h"

IntegrityProbe::~IntegrityProbe() = default;
