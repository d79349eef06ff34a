/*
 * Defines the abstract probe's virtual destructor once, outside the header.
 */
#include "healthcheck/probes/AddedRootsProbe.h"

AddedRootsProbe::~AddedRootsProbe() = default;
