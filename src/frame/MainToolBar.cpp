/*
 * Builds the service toolbar from a toolbar resource and reports clicks as command ids through
 * commandRequested. load() creates the actions and records them in m_positions, which serves both
 * actionAt() and the list for showing and hiding buttons. For the keyboard, the bar installs
 * itself as event filter on its tool buttons and moves the focus among those that can be used at
 * that moment.
 */
#include "frame/MainToolBar.h"

#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "resources/ToolbarResource.h"

#include <QActionEvent>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace {

// A command string is "status prompt\ntooltip".
QString tooltipOf(const QString &commandString)
{
    // "Opens a page\nOpen" gives "Open"; a string without a newline is used whole.
    const qsizetype newline = commandString.indexOf(QLatin1Char('\n'));
    return newline < 0 ? commandString : commandString.mid(newline + 1);
}

} // namespace

MainToolBar::MainToolBar(const ResourceTable &resources, QWidget *parent)
    : QToolBar(parent), m_resources(resources)
{
    setObjectName(QStringLiteral("serviceToolBar"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setMovable(true);
    setFloatable(true);
    setContentsMargins(1, 1, 1, 1);
    setAccessibleName(QStringLiteral("服务工具栏"));
    // The button that holds the buttons a narrow window cannot show.
    if (auto *more = findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("更多按钮"));
    // Buttons that exist already, such as the overflow button, are not announced by an ActionAdded
    // event.
    watchButtons();
}

void MainToolBar::actionEvent(QActionEvent *event)
{
    // The base class must run first: it makes the button for the new action, which watchButtons()
    // then finds.
    QToolBar::actionEvent(event);
    if (event->type() == QEvent::ActionAdded)
        watchButtons();
}

void MainToolBar::watchButtons()
{
    for (QToolButton *button : findChildren<QToolButton *>()) {
        // Removing before installing keeps a button that was met earlier at one filter, so a key
        // press is not handled twice.
        button->removeEventFilter(this);
        button->installEventFilter(this);
    }
}

QList<QWidget *> MainToolBar::keyboardButtons() const
{
    QList<QWidget *> buttons;
    for (QToolButton *button : findChildren<QToolButton *>()) {
        if (button->isVisible() && button->isEnabled())
            buttons.append(button);
    }
    // Sorts by place on the bar, since the child list follows creation and not what the user sees.
    // A bar docked at the side is ordered from top to bottom.
    const bool vertical = orientation() == Qt::Vertical;
    std::sort(buttons.begin(), buttons.end(), [vertical](const QWidget *a, const QWidget *b) {
        return vertical ? a->y() < b->y() : a->x() < b->x();
    });
    return buttons;
}

// Returns false, with the focus unmoved, when no button is both visible and enabled.
bool MainToolBar::focusFirstButton()
{
    const QList<QWidget *> buttons = keyboardButtons();
    if (buttons.isEmpty())
        return false;
    // Focus that came by key is drawn (styles draw it only then).
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    buttons.first()->setFocus(Qt::ShortcutFocusReason);
    return true;
}

bool MainToolBar::containsFocus() const
{
    const QWidget *focus = QApplication::focusWidget();
    // The bar itself does not count, only widgets inside it.
    return focus && isAncestorOf(focus);
}

bool MainToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QToolBar::eventFilter(watched, event);
    auto *button = qobject_cast<QToolButton *>(watched);
    auto *key = static_cast<QKeyEvent *>(event);
    // Keys with Ctrl, Alt or Shift keep their usual meaning. The keypad flag is let through
    // because keypad keys carry it, and so do the arrow keys on some platforms.
    if (!button || key->modifiers() & ~Qt::KeypadModifier)
        return QToolBar::eventFilter(watched, event);
    const QList<QWidget *> buttons = keyboardButtons();
    const qsizetype at = buttons.indexOf(button);
    const qsizetype count = buttons.size();
    qsizetype to = -1;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Adding count before the modulo keeps the value from going negative. With five buttons,
        // Left from 0 gives 4, and Right from 4 gives 0. An empty list always has at = -1, so
        // there is no division by zero.
        to = at < 0 ? 0 : (at + count - 1) % count;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        to = at < 0 ? 0 : (at + 1) % count;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = count - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A button with a menu opens it; the others click.
        if (button->menu() || (button->defaultAction() && button->defaultAction()->menu()))
            button->showMenu();
        else
            button->click();
        return true;
    case Qt::Key_Escape:
        emit leaveRequested();
        return true;
    default:
        return QToolBar::eventFilter(watched, event);
    }
    // Rejects the targets an empty list produces: 0 for the arrows and Home, -1 for End. The key
    // is consumed even then.
    if (to >= 0 && to < count) {
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        buttons.at(to)->setFocus(Qt::TabFocusReason);
    }
    return true;
}

bool MainToolBar::load(const ToolbarResource &toolbar)
{
    // Leaves the bar untouched when the resource has no buttons.
    if (toolbar.buttons.empty())
        return false;
    // Images are drawn larger than the nominal button size, so that they stay
    // sharp on today's screens; the proportions are kept.
    setIconSize(toolbar.buttonSize * 2);
    for (const auto &button : toolbar.buttons) {
        if (button.command == 0) {
            addSeparator();
            // The null entry keeps the indexes equal to the resource's positions: after a button
            // and a separator, the next button is index 2.
            m_positions.append(nullptr);
            continue;
        }
        QAction *action = addAction(QIcon(button.image), button.text);
        action->setProperty("commandId", button.command);
        action->setToolTip(tooltipOf(m_resources.string(button.command)));
        // The id is copied for the lambda, which outlives this loop and its reference into the
        // resource.
        const int id = button.command;
        connect(action, &QAction::triggered, this, [this, id] { emit commandRequested(id); });
        m_positions.append(action);
    }
    // Comes last so that the button stands at the end. It is not in m_positions, so the user's
    // list does not offer to hide it.
    addCustomizeButton();
    return true;
}

QAction *MainToolBar::actionAt(int index) const
{
    // Null means either a separator or an index out of range, so callers must check.
    return index >= 0 && index < m_positions.size() ? m_positions.at(index) : nullptr;
}

// The menus are made when the button's menu first opens, and kept; the quick
// list's entries are made afresh each time it opens, so they show the texts
// and the visibility of the moment. clear() deletes the entries it made, but
// never sub-menus, hence the fixed menus.
void MainToolBar::addCustomizeButton()
{
    auto *menu = new QMenu(this);
    // Filling is delayed until the first opening, so the toolbar's title is read then and not
    // during load().
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        if (menu->isEmpty())
            fillCustomizeMenu(menu);
    });
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("customizeButton"));
    button->setArrowType(Qt::DownArrow);
    // The button already shows a down arrow; the style's own menu mark would be a second one.
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    button->setToolTip(m_resources.string(ids::str::Customize));
    button->setAccessibleName(QStringLiteral("自定义工具栏"));
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    m_customize = addWidget(button);
}

void MainToolBar::fillCustomizeMenu(QMenu *menu)
{
    QMenu *addRemove = menu->addMenu(m_resources.string(ids::str::ToolbarAddRemove));
    QMenu *list = addRemove->addMenu(windowTitle());
    // The sub-menu is made once, so later title changes have to be passed on to it.
    connect(this, &QWidget::windowTitleChanged, list, &QMenu::setTitle);
    connect(list, &QMenu::aboutToShow, list, [this, list] {
        list->clear();
        for (QAction *action : std::as_const(m_positions)) {
            if (!action)
                continue;
            QAction *toggle = list->addAction(action->icon(), action->text());
            toggle->setCheckable(true);
            // Set before the connection below, so that refilling the list does not itself show or
            // hide a button.
            toggle->setChecked(action->isVisible());
            connect(toggle, &QAction::toggled, action, &QAction::setVisible);
        }
    });
}
