#pragma once

#include <QColor>

// The look of a group of cells in a link list.
class CLinkProperties {
public:
    virtual ~CLinkProperties() = default;

    bool underline = true;
    QColor colour{0, 0, 255};            // not yet opened
    QColor visitedColour{128, 0, 128};   // after its address was opened
    Qt::CursorShape cursor = Qt::PointingHandCursor;   // over the cell
};
