#pragma once

#include <array>

// The order in which F6 and Shift+F6 move the keyboard focus through the main
// window's regions, skipping those that cannot take it now.
class PaneCycle {
public:
    enum Region { Navigation, ToolBar, Page, StatusBar, RegionCount };
    using Available = std::array<bool, RegionCount>;

    // The region after `current` (before it when `forward` is false) that is
    // available; `current` is -1 when the focus is in none of them. -1 when
    // no region is available.
    static int next(int current, bool forward, const Available &available);
};
