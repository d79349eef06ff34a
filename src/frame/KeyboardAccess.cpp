/*
 * Filters the whole application's events and turns two key gestures into actions. Shift+F10
 * becomes a context-menu event for the focused widget, and Alt tapped alone becomes the altTapped
 * signal. Key events feed m_altTap, while mouse presses and focus losses interrupt it, so the
 * filter must see both kinds.
 */
#include "frame/KeyboardAccess.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

KeyboardAccess::KeyboardAccess(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    qApp->installEventFilter(this);
}

KeyboardAccess::~KeyboardAccess()
{
    qApp->removeEventFilter(this);
}

bool KeyboardAccess::isEngineWidget(const QWidget *widget)
{
    // Starts at the widget itself and climbs its parents, because focus can sit on a child inside
    // the engine's view.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->inherits("QWebEngineView"))
            return true;
    }
    return false;
}

bool KeyboardAccess::openContextMenu(QWidget *target)
{
    if (!target || target->contextMenuPolicy() == Qt::NoContextMenu)
        return false;
    QPoint at = target->rect().center();
    QWidget *receiver = target;
    if (auto *line = qobject_cast<QLineEdit *>(target)) {
        at = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(target)) {
        // The cursor rectangle is in viewport coordinates, so the viewport must also receive the
        // event and do the global mapping.
        receiver = edit->viewport();
        at = edit->cursorRect().center();
    } else if (auto *rich = qobject_cast<QTextEdit *>(target)) {
        receiver = rich->viewport();
        at = rich->cursorRect().center();
    } else if (auto *view = qobject_cast<QAbstractItemView *>(target)) {
        receiver = view->viewport();
        if (view->currentIndex().isValid())
            at = view->visualRect(view->currentIndex()).center();
        else
            at = receiver->rect().center();
    }
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, receiver->mapToGlobal(at));
    // A new event starts out accepted; without this the result could be true though no widget took
    // it.
    event.setAccepted(false);
    QApplication::sendEvent(receiver, &event);
    return event.isAccepted();
}

bool KeyboardAccess::eventFilter(QObject *watched, QEvent *event)
{
    // Every key event passes here once per widget it goes through; the
    // focus widget's copy is the one that counts.
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!focus || watched != focus)
            break;
        m_altTap.keyPress(key->key());
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier && !isEngineWidget(focus)) {
            openContextMenu(focus);
            // The key is consumed even when no menu opened.
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        // A held key produces repeated releases, which do not mean that the key came up.
        if (!focus || watched != focus || key->isAutoRepeat())
            break;
        // keyRelease comes first in the condition so that m_altTap also sees releases that happen
        // in other windows, where no signal follows.
        if (m_altTap.keyRelease(key->key()) && m_window && focus->window() == m_window) {
            emit altTapped();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    // Alt+Tab, for example, takes the focus away between press and release.
    case QEvent::FocusOut:
        m_altTap.interrupt();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
