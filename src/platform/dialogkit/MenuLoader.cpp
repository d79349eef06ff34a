#include "platform/dialogkit/MenuLoader.h"

#include <QAction>
#include <QActionGroup>

namespace platform {

namespace {

// The entries a menu built on demand has yet to make: a child of the menu
// until they are made.
class PendingEntries : public QObject {
public:
    PendingEntries(std::function<void()> make, QMenu *menu) : QObject(menu), make(std::move(make)) {}
    std::function<void()> make;
};

} // namespace

MenuLoader::MenuLoader(Dispatch dispatch, Update update)
    : m_dispatch(std::move(dispatch)), m_update(std::move(update))
{
}

QMenu *MenuLoader::buildPopup(const MenuItem &popup, QWidget *parent) const
{
    auto *menu = new QMenu(popup.text, parent);
    addItems(popup.children, menu);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { refresh(menu); });
    return menu;
}

QMenu *MenuLoader::buildPopupOnDemand(const MenuItem &popup, QWidget *parent) const
{
    auto *menu = new QMenu(popup.text, parent);
    new PendingEntries([this, menu, items = popup.children] { addItems(items, menu); }, menu);
    // Connected first, so that the entries exist when the update pass runs.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { fill(menu); });
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { refresh(menu); });
    return menu;
}

void MenuLoader::fill(QMenu *menu)
{
    if (!menu)
        return;
    for (QObject *child : menu->children()) {
        if (auto *pending = dynamic_cast<PendingEntries *>(child)) {
            const std::function<void()> make = std::move(pending->make);
            delete pending;   // gone first, so that the entries are made once
            make();
            return;
        }
    }
}

void MenuLoader::fillMenuBar(const MenuResource &menu, QMenuBar *bar) const
{
    for (const auto &item : menu.items) {
        if (item.kind == MenuItem::Kind::Popup)
            bar->addMenu(buildPopup(item, bar));
    }
}

int MenuLoader::commandId(const QAction *action)
{
    return action ? action->property("commandId").toInt() : 0;
}

void MenuLoader::addItems(const std::vector<MenuItem> &items, QMenu *menu) const
{
    for (const auto &item : items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Kind::Popup:
            menu->addMenu(buildPopup(item, menu));
            break;
        case MenuItem::Kind::Command: {
            // A tab separates the label from its shortcut text; the shortcut
            // itself comes from the accelerator table, not from the menu.
            QAction *action = menu->addAction(item.text.section(QLatin1Char('\t'), 0, 0));
            action->setProperty("commandId", item.id);
            const int id = item.id;
            QObject::connect(action, &QAction::triggered, menu, [this, id] {
                if (m_dispatch)
                    m_dispatch(id);
            });
            break;
        }
        }
    }
}

// The update pass runs each time the menu opens, so marks always show the
// state of the moment (a zoom changed elsewhere, a style picked meanwhile).
void MenuLoader::refresh(QMenu *menu) const
{
    if (!m_update)
        return;
    for (QAction *action : menu->actions()) {
        const int id = commandId(action);
        if (id == 0)
            continue;
        CommandState state{id, true, false, false};
        m_update(state);
        action->setEnabled(state.enabled);
        if (state.radio)
            radioGroup(menu)->addAction(action);
        action->setCheckable(state.checked || state.radio);
        action->setChecked(state.checked);
    }
}

// Entries that show a radio mark share one group per menu, which is what
// makes Qt draw them as radio items.
QActionGroup *MenuLoader::radioGroup(QMenu *menu)
{
    auto *group = menu->findChild<QActionGroup *>(QString(), Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QActionGroup(menu);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    return group;
}

} // namespace platform
