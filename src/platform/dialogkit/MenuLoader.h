#pragma once

#include "platform/dialogkit/CommandTarget.h"
#include "resources/MenuResource.h"

#include <QMenu>
#include <QMenuBar>

class QActionGroup;

#include <functional>

namespace platform {

// Builds Qt menus from menu resources. Every command entry becomes an action
// whose "commandId" property holds its id; triggering it calls `dispatch`, and
// before a menu opens `update` may set each entry's enabled and check state.
class MenuLoader {
public:
    using Dispatch = std::function<void(int id)>;
    using Update = std::function<void(CommandState &)>;

    MenuLoader(Dispatch dispatch, Update update);

    // A popup built from a popup entry; owned by `parent`.
    QMenu *buildPopup(const MenuItem &popup, QWidget *parent) const;
    // The same popup, its entries made only when it first opens or when
    // fill() is called: for menus that most runs never open.
    QMenu *buildPopupOnDemand(const MenuItem &popup, QWidget *parent) const;
    static void fill(QMenu *menu);

    // Fills a menu bar with the top-level popups of a menu resource.
    void fillMenuBar(const MenuResource &menu, QMenuBar *bar) const;

    static int commandId(const QAction *action);

private:
    void addItems(const std::vector<MenuItem> &items, QMenu *menu) const;
    void refresh(QMenu *menu) const;
    static QActionGroup *radioGroup(QMenu *menu);

    Dispatch m_dispatch;
    Update m_update;
};

} // namespace platform
