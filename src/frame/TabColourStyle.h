#pragma once

#include <QColor>
#include <QProxyStyle>

// Paints each tab of a tab bar in its own soft colour, chosen by position, so
// that neighbouring pages are told apart at a glance.
class TabColourStyle : public QProxyStyle {
public:
    explicit TabColourStyle(QStyle *base);

    static QColor colourFor(int index);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};
