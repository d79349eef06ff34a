/*
 * Turns a visual style into application-wide Qt settings. apply() changes the widget style if
 * needed, then sets the palette that paletteFor() works out. Most roles take the style's colours
 * directly, while the highlight and the disabled texts are first corrected for contrast.
 */
#include "frame/LookApplier.h"

#include "frame/VisualStyle.h"
#include "platform/dialogkit/Contrast.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

void LookApplier::apply(const VisualStyle &style)
{
    if (QApplication::style()->name().compare(style.qtStyle, Qt::CaseInsensitive) != 0) {
        // An unknown style name gives null; the current widget style then stays and only the
        // palette changes.
        if (QStyle *qtStyle = QStyleFactory::create(style.qtStyle))
            QApplication::setStyle(qtStyle);
    }
    QApplication::setPalette(paletteFor(style));
}

namespace {

// A colour that meets the minimum against every one of `backgrounds`.
QColor visibleOnAll(QColor colour, std::initializer_list<QColor> backgrounds)
{
    using platform::Contrast;
    // A correction for one background can spoil the contrast with another, so a round that changed
    // the colour is followed by a new check of them all. Four rounds bound the search, and the
    // last colour is then returned as it stands.
    for (int round = 0; round < 4; ++round) {
        bool fits = true;
        for (const QColor &background : backgrounds) {
            if (Contrast::ratio(colour, background) < Contrast::kStateMinimum) {
                colour = Contrast::atLeast(colour, background);
                fits = false;
            }
        }
        if (fits)
            break;
    }
    return colour;
}

// Mixes each channel linearly: t = 0 gives a, t = 1 gives b. From 0 to 200, t = 0.5 gives 100.
QColor between(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

QPalette LookApplier::paletteFor(const VisualStyle &style)
{
    QPalette palette;
    palette.setColor(QPalette::Window, style.window);
    palette.setColor(QPalette::WindowText, style.text);
    palette.setColor(QPalette::Base, style.base);
    palette.setColor(QPalette::AlternateBase, style.button);
    palette.setColor(QPalette::Text, style.text);
    palette.setColor(QPalette::Button, style.button);
    palette.setColor(QPalette::ButtonText, style.text);
    palette.setColor(QPalette::ToolTipBase, style.base);
    palette.setColor(QPalette::ToolTipText, style.text);
    const QColor highlight = visibleOnAll(style.highlight, {style.window, style.button, style.base});
    palette.setColor(QPalette::Highlight, highlight);
    // Uses the corrected highlight, not the style's own, and takes white on a tie.
    palette.setColor(QPalette::HighlightedText,
                     platform::Contrast::ratio(highlight, Qt::black) > platform::Contrast::ratio(highlight, Qt::white)
                         ? QColor(Qt::black)
                         : QColor(Qt::white));
    // The bevel shades scale the window's brightness. A grey of 200 gives Light 250, Midlight 220,
    // Mid 160, Dark 125 and Shadow 80.
    palette.setColor(QPalette::Light, style.window.lighter(125));
    palette.setColor(QPalette::Midlight, style.window.lighter(110));
    palette.setColor(QPalette::Mid, style.window.darker(125));
    palette.setColor(QPalette::Dark, style.window.darker(160));
    palette.setColor(QPalette::Shadow, style.window.darker(250));

    // Disabled text: halfway to its background, then back to 3:1 if that
    // went too far.
    const struct {
        QPalette::ColorRole text;
        QColor background;
    } disabled[] = {{QPalette::ButtonText, style.button},
                    {QPalette::WindowText, style.window},
                    {QPalette::Text, style.base}};
    for (const auto &d : disabled) {
        const QColor faded = platform::Contrast::atLeast(between(style.text, d.background, 0.5), d.background);
        // Overrides the disabled group only, so it must follow the calls above, which set every
        // group. If the correction ended at the enabled text's own colour, a mix of one fifth
        // keeps the two apart: black on white becomes 51.
        palette.setColor(QPalette::Disabled, d.text, faded == style.text ? between(style.text, d.background, 0.2) : faded);
    }
    return palette;
}
