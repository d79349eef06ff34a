/*
 * Defines the interface's virtual destructor out of line, as defaulted.
 */
#include "healthcheck/BrowserVersionProbe.h"

BrowserVersionProbe::~BrowserVersionProbe() = default;
