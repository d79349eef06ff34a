#pragma once
// A walk of the accessible tree as a screen reader sees it, in process.

#include <QAbstractButton>
#include <QAccessible>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace audit {

inline QString describe(QAccessibleInterface *iface)
{
    QString text = QString::number(int(iface->role()), 16) + QLatin1Char(' ');
    if (QObject *object = iface->object())
        text += QLatin1String(object->metaObject()->className()) + QLatin1Char(' ') + object->objectName();
    if (QAccessibleInterface *parent = iface->parent(); parent && !parent->text(QAccessible::Name).isEmpty())
        text += QStringLiteral(" in \"%1\"").arg(parent->text(QAccessible::Name));
    return text;
}

inline bool hasOwnActions(QAccessibleInterface *iface)
{
    QAccessibleActionInterface *actions = iface->actionInterface();
    if (!actions)
        return false;
    for (const QString &name : actions->actionNames()) {
        if (name != QAccessibleActionInterface::setFocusAction())
            return true;
    }
    return false;
}

struct Walk {
    QStringList problems;
    QList<QPointer<QAbstractButton>> buttons;   // to press afterwards
    int objects = 0;
};

// Every object that is shown and can take the focus or act must have a name.
inline void walk(QAccessibleInterface *iface, Walk &result, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 40)
        return;
    const QAccessible::State state = iface->state();
    if (state.invisible)
        return;
    ++result.objects;
    const bool interactive = state.focusable || hasOwnActions(iface);
    if (interactive && !state.disabled && iface->text(QAccessible::Name).trimmed().isEmpty())
        result.problems << QStringLiteral("no name: ") + describe(iface);
    if (auto *button = qobject_cast<QAbstractButton *>(iface->object()); button && button->isEnabled())
        result.buttons << button;
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), result, depth + 1);
}

// Presses each button through its accessible default action; an action that
// does not click the button (a check box's toggle the owner ignores) does
// nothing for the user. Buttons whose default action opens a menu are left
// alone (the menu would wait for the user).
inline QStringList pressEveryButton(const QList<QPointer<QAbstractButton>> &buttons,
                                    const std::function<bool(QAbstractButton *)> &mayPress = {})
{
    QStringList problems;
    for (const QPointer<QAbstractButton> &button : buttons) {
        if (!button || !button->isVisible() || !button->isEnabled() || (mayPress && !mayPress(button)))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button.data());
        QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
        const QStringList names = actions ? actions->actionNames() : QStringList();
        if (names.isEmpty()) {
            problems << QStringLiteral("no action: ") + describe(iface);
            continue;
        }
        if (names.first() == QAccessibleActionInterface::showMenuAction())
            continue;
        const QString name = iface->text(QAccessible::Name);
        QSignalSpy clicked(button.data(), &QAbstractButton::clicked);
        actions->doAction(names.first());
        // Push buttons click after a short animation.
        if (clicked.isEmpty() && !clicked.wait(2000))
            problems << QStringLiteral("default action \"%1\" does not click: \"%2\"").arg(names.first(), name);
    }
    return problems;
}

inline Walk walkWidget(QWidget *root)
{
    Walk result;
    walk(QAccessible::queryAccessibleInterface(root), result);
    return result;
}

} // namespace audit
