#include "frame/PaneCycle.h"

#include <cstddef>

int PaneCycle::next(int current, bool forward, const Available &available)
{
    const int step = forward ? 1 : RegionCount - 1;
    // From outside every region, forward starts at the first and backward
    // at the last.
    int region = current >= 0 && current < RegionCount ? current : (forward ? RegionCount - 1 : 0);
    for (int tried = 0; tried < RegionCount; ++tried) {
        region = (region + step) % RegionCount;
        if (available[std::size_t(region)])
            return region;
    }
    return -1;
}
