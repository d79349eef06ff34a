/*
 * Defines the destructor out of line, giving the abstract class one home for its virtual table.
 */
#include "healthcheck/IntegrityProbe.h"

IntegrityProbe::~IntegrityProbe() = default;
