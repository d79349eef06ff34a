#pragma once

#include <QPalette>

struct VisualStyle;

// Puts a visual style into effect for the whole application: the widget style
// and its palette. Like the look of a desktop application, it is global.
class LookApplier {
public:
    static void apply(const VisualStyle &style);

    // The look's palette. The highlight, which the styles also draw focus
    // frames with, and the text of disabled controls keep a contrast of 3:1
    // at least against the backgrounds they are drawn on; a disabled text
    // lies between the text and its background, so it differs from enabled.
    static QPalette paletteFor(const VisualStyle &style);
};
