/*
 * Lays out the status bar and keeps its fields up to date. The load state stretches on the left;
 * the permanent fields follow on the right in the order they are added, with the zoom button last.
 * The warnings and the protected field start hidden and appear through their setters. A click on
 * the zoom button leaves as commandRequested, so the bar runs no command itself.
 */
#include "frame/MainStatusBar.h"

#include "platform/dialogkit/Accessibility.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {
// The constructor stores each label under this property and createConfigurationMenu() reads it
// back, so an element listed there without it would get an empty entry.
const char *const kLabelProperty = "elementLabel";
}

MainStatusBar::MainStatusBar(const ResourceTable &resources, QWidget *parent)
    : QStatusBar(parent), m_resources(resources), m_loadState(new QLabel(this)),
      m_zoom(new QToolButton(this)), m_protected(new QWidget(this)),
      m_updateWarning(new QLabel(this)), m_sandboxWarning(new QLabel(this))
{
    setObjectName(QStringLiteral("statusBar"));

    m_loadState->setObjectName(QStringLiteral("loadStatePane"));
    m_loadState->setProperty(kLabelProperty, resources.string(ids::str::LoadStateLabel));
    m_loadState->setMinimumWidth(120);
    // The stretch of 1 gives this pane the free width.
    addWidget(m_loadState, 1);

    // The lock is a picture of the words beside it; screen readers read the
    // field by its name, the words.
    const QString protectedText = resources.string(ids::str::ProtectedWindow);
    m_protected->setObjectName(QStringLiteral("protectedWindowField"));
    m_protected->setAccessibleName(protectedText);
    m_protected->setAccessibleDescription(protectedText);
    m_protected->setToolTip(protectedText);
    auto *lock = new QLabel(m_protected);
    lock->setObjectName(QStringLiteral("protectedWindowLock"));
    // The lock is as high as the text line, and the device pixel ratio keeps it sharp on scaled
    // screens.
    const int side = fontMetrics().height();
    lock->setPixmap(resources.icon(ids::icon::ProtectedWindow).pixmap(QSize(side, side), devicePixelRatioF()));
    platform::Accessibility::markDecorative(lock);
    auto *words = new QLabel(protectedText, m_protected);
    words->setObjectName(QStringLiteral("protectedWindowText"));
    auto *layout = new QHBoxLayout(m_protected);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    layout->addWidget(lock);
    layout->addWidget(words);
    m_protected->hide();

    m_updateWarning->setObjectName(QStringLiteral("updateWarningField"));
    m_sandboxWarning->setObjectName(QStringLiteral("sandboxWarningField"));
    // The order of this list is the order on the bar: the sandbox warning stands left of the
    // update warning.
    for (QLabel *warning : {m_sandboxWarning, m_updateWarning}) {
        warning->setStyleSheet(QStringLiteral("color: #a23b12; font-weight: bold;"));
        warning->hide();
        addPermanentWidget(warning);
    }
    addPermanentWidget(m_protected);

    m_zoom->setObjectName(QStringLiteral("zoomButton"));
    m_zoom->setProperty(kLabelProperty, resources.string(ids::str::ZoomLabel));
    // Gives the button a face text before any page has reported its zoom.
    setZoomPercent(100);
    m_zoom->setAutoRaise(true);
    // Splits the button: the face emits clicked, while the arrow opens the menu without a command.
    m_zoom->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_zoom, &QToolButton::clicked, this, [this] { emit commandRequested(ids::cmd::ZoomButton); });
    addPermanentWidget(m_zoom);
}

void MainStatusBar::setZoomPercent(int percent)
{
    m_zoom->setText(m_resources.string(ids::str::ZoomText).arg(percent));
}

void MainStatusBar::setProtectedWindowShown(bool shown)
{
    m_protected->setVisible(shown);
}

namespace {

// Gives the same text to the eye, the screen reader and the tooltip. An empty text hides the field
// again.
void showWarning(QLabel *field, const QString &text)
{
    field->setText(text);
    field->setAccessibleName(text);
    field->setToolTip(text);
    field->setVisible(!text.isEmpty());
}

} // namespace

void MainStatusBar::showUpdateWarning(const QString &text)
{
    showWarning(m_updateWarning, text);
}

void MainStatusBar::showSandboxWarning(const QString &text)
{
    showWarning(m_sandboxWarning, text);
}

void MainStatusBar::setZoomMenu(QMenu *menu)
{
    // The button does not take ownership, so the menu's owner must keep it alive.
    m_zoom->setMenu(menu);
}

QMenu *MainStatusBar::createConfigurationMenu(QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    for (QWidget *element : {static_cast<QWidget *>(m_loadState), static_cast<QWidget *>(m_zoom)}) {
        QAction *action = menu->addAction(element->property(kLabelProperty).toString());
        action->setCheckable(true);
        // isHidden() reports the element's own state; isVisible() would also be false while the
        // whole window is hidden. The check mark is set before the connection, so building the
        // menu changes no element.
        action->setChecked(!element->isHidden());
        connect(action, &QAction::toggled, element, &QWidget::setVisible);
    }
    return menu;
}

void MainStatusBar::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createConfigurationMenu(this);
    // popup() returns at once, so the menu has to delete itself when it closes. Each request
    // builds a new one with the current check marks.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
