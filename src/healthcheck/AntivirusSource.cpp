/*
 * Holds the destructor's definition, defaulted, outside the class.
 */
#include "healthcheck/AntivirusSource.h"

AntivirusSource::~AntivirusSource() = default;
