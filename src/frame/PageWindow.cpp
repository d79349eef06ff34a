#include "frame/PageWindow.h"

#include "platform/dialogkit/CommandTarget.h"

#include <QApplication>

PageWindow::PageWindow(QWidget *parent) : QMdiSubWindow(parent)
{
}

CommandTarget *PageWindow::pageCommands() const
{
    return dynamic_cast<CommandTarget *>(view());
}

void PageWindow::setProtectedMark(const QIcon &icon, const QString &text)
{
    m_protectedIcon = icon;
    m_protectedText = text;
}

// Tab and Shift+Tab go on from the page to the main window's other controls
// (a sub-window would keep them going round inside the page); the HTML
// engine asks for this when the user tabs past the page's first or last
// field. The next widget is the one after the focused widget in the main
// window's focus chain that takes Tab, wherever it is in the window.
bool PageWindow::focusNextPrevChild(bool next)
{
    QWidget *top = window();
    QWidget *from = QApplication::focusWidget();
    if (!from || from->window() != top)
        return QMdiSubWindow::focusNextPrevChild(next);
    const auto resolved = [](QWidget *w) {
        while (w->focusProxy())
            w = w->focusProxy();
        return w;
    };
    for (QWidget *w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w == this || w->window() != top || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisible()
            || !w->isEnabled() || resolved(w) == from)
            continue;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QMdiSubWindow::focusNextPrevChild(next);
}
