/*
 * Replaces the painting of tab shapes with a rounded box in a colour picked by tab index, and
 * leaves the other elements, tab labels included, to the base style. The style option does not
 * carry the index, so drawControl() finds it from the tab's position in the bar.
 */
#include "frame/TabColourStyle.h"

#include <QPainter>
#include <QStyleOptionTab>
#include <QTabBar>

#include <array>

TabColourStyle::TabColourStyle(QStyle *base) : QProxyStyle(base) {}

QColor TabColourStyle::colourFor(int index)
{
    static const std::array<QColor, 7> colours{
        QColor(0x9d, 0xb9, 0xeb), QColor(0xf0, 0xc0, 0x8a), QColor(0xb5, 0xd9, 0x8f),
        QColor(0xf5, 0xe6, 0x8c), QColor(0xc8, 0xa9, 0xe0), QColor(0x8f, 0xd4, 0xd0),
        QColor(0xf0, 0xa8, 0xb8)};
    // Colours repeat after seven tabs: index 7 takes the first again, index 9 the third.
    return colours[static_cast<size_t>(index) % colours.size()];
}

void TabColourStyle::drawControl(ControlElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option);
    const auto *bar = qobject_cast<const QTabBar *>(widget);
    if (element != CE_TabBarTabShape || !tab || !bar) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // tabAt() gives -1 when no tab lies at that point; the first colour is used then.
    const int index = bar->tabAt(tab->rect.center());
    const bool selected = tab->state & State_Selected;
    QColor fill = colourFor(index < 0 ? 0 : index);
    if (!selected)
        fill = fill.lighter(118);
    // Unselected tabs start 2 pixels lower, so the selected one stands taller.
    const QRect r = tab->rect.adjusted(1, selected ? 0 : 2, -1, 0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(fill.darker(140));
    painter->setBrush(fill);
    // The bottom goes below the tab's rectangle, which keeps the lower rounded corners out of the
    // tab.
    painter->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, 3), 4, 4);
    painter->restore();
}
