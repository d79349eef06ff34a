#pragma once

#include "resources/ResourceIds.h"

#include <QColor>
#include <QString>

// The fifteen selectable looks of the main window (command ids 205 to 219).
// A look is a Qt widget style plus a palette; the table is plain data so that
// tests can check it without a window.
struct VisualStyle {
    int id = 0;
    QString name;          // shown nowhere; helps when reading tests and logs
    QString qtStyle;       // QStyleFactory key
    QColor window;         // frame, toolbar and status bar background
    QColor base;           // editable and list backgrounds
    QColor text;
    QColor button;
    QColor highlight;
    bool smartDocking = false;
};

class VisualStyleTable {
public:
    // The look for a style command. 211 to 214 keep the colour scheme of the
    // office family that is current (blue until 215 to 218 pick another), so
    // the table remembers the last scheme chosen.
    VisualStyle resolve(int id);

    static bool isStyleCommand(int id) { return id >= ids::cmd::LookFirst && id <= ids::cmd::LookLast; }

private:
    int m_officeScheme = 215;
};
