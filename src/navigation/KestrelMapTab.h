#pragma once

#include "navigation/CLeftBaseTab.h"

// A side pane with its own identity; everything else is the base's.
class KestrelMapTab : public CLeftBaseTab {
    Q_OBJECT
public:
    using CLeftBaseTab::CLeftBaseTab;
};
