#include "frame/MainStatusBar.h"

#include "resources/ResourceIds.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {
const char *const kLabelProperty = "elementLabel";
}

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent), m_loadState(new QLabel(this)), m_zoom(new QToolButton(this))
{
    setObjectName(QStringLiteral("statusBar"));

    m_loadState->setObjectName(QStringLiteral("loadStatePane"));
    m_loadState->setProperty(kLabelProperty, QStringLiteral("加载状态"));
    m_loadState->setMinimumWidth(120);
    addWidget(m_loadState, 1);

    m_zoom->setObjectName(QStringLiteral("zoomButton"));
    m_zoom->setProperty(kLabelProperty, QStringLiteral("缩放"));
    m_zoom->setText(QStringLiteral("100%"));
    m_zoom->setAutoRaise(true);
    m_zoom->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_zoom, &QToolButton::clicked, this, [this] { emit commandRequested(ids::cmd::ZoomButton); });
    addPermanentWidget(m_zoom);
}

void MainStatusBar::setZoomMenu(QMenu *menu)
{
    m_zoom->setMenu(menu);
}

QMenu *MainStatusBar::createConfigurationMenu(QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    for (QWidget *element : {static_cast<QWidget *>(m_loadState), static_cast<QWidget *>(m_zoom)}) {
        QAction *action = menu->addAction(element->property(kLabelProperty).toString());
        action->setCheckable(true);
        action->setChecked(!element->isHidden());
        connect(action, &QAction::toggled, element, &QWidget::setVisible);
    }
    return menu;
}

void MainStatusBar::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createConfigurationMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
