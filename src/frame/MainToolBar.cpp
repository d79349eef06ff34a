#include "frame/MainToolBar.h"

#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "resources/ToolbarResource.h"

#include <QIcon>
#include <QMenu>
#include <QToolButton>

namespace {

// A command string is "status prompt\ntooltip".
QString tooltipOf(const QString &commandString)
{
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
}

bool MainToolBar::load(const ToolbarResource &toolbar)
{
    if (toolbar.buttons.empty())
        return false;
    // Images are drawn larger than the nominal button size, so that they stay
    // sharp on today's screens; the proportions are kept.
    setIconSize(toolbar.buttonSize * 2);
    for (const auto &button : toolbar.buttons) {
        if (button.command == 0) {
            addSeparator();
            m_positions.append(nullptr);
            continue;
        }
        QAction *action = addAction(QIcon(button.image), button.text);
        action->setProperty("commandId", button.command);
        action->setToolTip(tooltipOf(m_resources.string(button.command)));
        const int id = button.command;
        connect(action, &QAction::triggered, this, [this, id] { emit commandRequested(id); });
        m_positions.append(action);
    }
    addCustomizeButton();
    return true;
}

QAction *MainToolBar::actionAt(int index) const
{
    return index >= 0 && index < m_positions.size() ? m_positions.at(index) : nullptr;
}

// The menus are made once; the quick list's entries are made afresh each time
// it opens, so they show the texts and the visibility of the moment. clear()
// deletes the entries it made, but never sub-menus, hence the fixed menus.
void MainToolBar::addCustomizeButton()
{
    auto *menu = new QMenu(this);
    QMenu *addRemove = menu->addMenu(m_resources.string(ids::str::ToolbarAddRemove));
    QMenu *list = addRemove->addMenu(windowTitle());
    connect(this, &QWidget::windowTitleChanged, list, &QMenu::setTitle);
    connect(list, &QMenu::aboutToShow, list, [this, list] {
        list->clear();
        for (QAction *action : std::as_const(m_positions)) {
            if (!action)
                continue;
            QAction *toggle = list->addAction(action->icon(), action->text());
            toggle->setCheckable(true);
            toggle->setChecked(action->isVisible());
            connect(toggle, &QAction::toggled, action, &QAction::setVisible);
        }
    });
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("customizeButton"));
    button->setArrowType(Qt::DownArrow);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    button->setToolTip(m_resources.string(ids::str::Customize));
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    m_customize = addWidget(button);
}
