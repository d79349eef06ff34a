#include "healthcheck/probes/IntegrityField.h"

namespace {

// The field the build stamps. Volatile so that the compiler keeps it as one
// object in the file and never folds its bytes into the code that reads it.
[[gnu::used]] const volatile integrity::Field kReservedField = {
    {'K', 'v', 'I', 'n', 't', 'e', 'g', 'r', 'i', 't', 'y', '#', 0x51, 0xA7, 0x3C, 0xE9},
    {0, 0, 0, 0, 0, 0, 0, 0},
};

} // namespace

namespace integrity {

void reservedMarker(unsigned char (&marker)[kMarkerSize])
{
    for (std::size_t i = 0; i < kMarkerSize; ++i)
        marker[i] = kReservedField.marker[i];
}

} // namespace integrity
