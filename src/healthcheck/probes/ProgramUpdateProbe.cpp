#include "healthcheck/probes/ProgramUpdateProbe.h"

ProgramUpdateProbe::~ProgramUpdateProbe() = default;
