#pragma once

#include "navigation/CLeftBaseTab.h"

// A side pane with its own identity; everything else is the base's.
class KestrelDetectorTab : public CLeftBaseTab {
    Q_OBJECT
public:
    using CLeftBaseTab::CLeftBaseTab;
};
