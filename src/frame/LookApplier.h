#pragma once

struct VisualStyle;

// Puts a visual style into effect for the whole application: the widget style
// and its palette. Like the look of a desktop application, it is global.
class LookApplier {
public:
    static void apply(const VisualStyle &style);
};
