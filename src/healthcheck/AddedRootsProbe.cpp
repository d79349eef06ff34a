/*
 * Gives the defaulted destructor its one definition, outside the header.
 */
#include "healthcheck/AddedRootsProbe.h"

AddedRootsProbe::~AddedRootsProbe() = default;
