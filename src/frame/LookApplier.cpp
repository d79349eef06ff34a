#include "frame/LookApplier.h"

#include "frame/VisualStyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

void LookApplier::apply(const VisualStyle &style)
{
    if (QApplication::style()->name().compare(style.qtStyle, Qt::CaseInsensitive) != 0) {
        if (QStyle *qtStyle = QStyleFactory::create(style.qtStyle))
            QApplication::setStyle(qtStyle);
    }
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
    palette.setColor(QPalette::Highlight, style.highlight);
    palette.setColor(QPalette::HighlightedText,
                     style.highlight.lightness() > 150 ? QColor(Qt::black) : QColor(Qt::white));
    palette.setColor(QPalette::Light, style.window.lighter(125));
    palette.setColor(QPalette::Midlight, style.window.lighter(110));
    palette.setColor(QPalette::Mid, style.window.darker(125));
    palette.setColor(QPalette::Dark, style.window.darker(160));
    palette.setColor(QPalette::Shadow, style.window.darker(250));
    QApplication::setPalette(palette);
}
