/*
 * Gives the abstract version probe its out-of-line virtual destructor.
 */
#include "healthcheck/probes/BrowserVersionProbe.h"

BrowserVersionProbe::~BrowserVersionProbe() = default;
