#pragma once

#include <QSize>
#include <QString>

#include <vector>

struct ToolbarButton {
    int command = 0;   // 0 marks a separator
    QString image;     // resource path of the button image, empty for separators
    QString text;      // label shown beside the image, empty for separators
};

struct ToolbarResource {
    int id = 0;
    QSize buttonSize;  // image size in pixels
    std::vector<ToolbarButton> buttons;
};
