#pragma once

class QAbstractItemView;
class QWidget;

namespace platform {

// What the program tells assistive technologies beyond what Qt's widgets
// tell by themselves. The interfaces are made on demand by a factory that
// is installed the first time any of these is used.
class Accessibility {
public:
    // A widget that only decorates (a rule drawn with characters): screen
    // readers are told it is invisible, so they skip it.
    static void markDecorative(QWidget *widget);
    static bool isDecorative(const QWidget *widget);

    // The view's cells become objects of their own, each named by its text,
    // whose action does what a click on the cell does.
    static void exposeCells(QAbstractItemView *view);

private:
    static void installFactory();
};

} // namespace platform
