/*
 * Holds the out-of-line virtual destructor of the abstract source.
 */
#include "healthcheck/probes/AntivirusSource.h"

AntivirusSource::~AntivirusSource() = default;
