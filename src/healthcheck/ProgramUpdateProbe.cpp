/*
 * Defines the probe's defaulted destructor out of line, in this one translation unit.
 */
#include "healthcheck/ProgramUpdateProbe.h"

ProgramUpdateProbe::~ProgramUpdateProbe() = default;
