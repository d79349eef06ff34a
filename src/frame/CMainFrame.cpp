#include "frame/CMainFrame.h"

#include "core/AppData.h"
#include "core/PageCatalog.h"
#include "core/ZoomRule.h"
#include "frame/KeyboardAccess.h"
#include "frame/LookApplier.h"
#include "frame/MainStatusBar.h"
#include "frame/MainToolBar.h"
#include "frame/PageWindow.h"
#include "frame/PaneCycle.h"
#include "frame/TabArea.h"
#include "frame/WindowManagerDialog.h"
#include "navigation/COutlookBar.h"
#include "navigation/OutlookPageStack.h"
#include "platform/dialogkit/MenuLoader.h"
#include "platform/dialogkit/ScreenFit.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/StartupTrace.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QShortcut>
#include <QToolButton>

namespace {

const QString kWorkspace = QStringLiteral("Workspace");
const QString kApplicationLook = QStringLiteral("ApplicationLook");

} // namespace

CMainFrame::CMainFrame(AppData &app, CommandTarget &application, MainFrameServices services,
                       QWidget *parent)
    : QMainWindow(parent), m_app(app), m_application(application), m_services(std::move(services))
{
    setObjectName(QStringLiteral("mainFrame"));
    // As large as the screen allows, up to the size the window is made for.
    resize(platform::ScreenFit::fit(QSize(1200, 800), platform::ScreenFit::availableArea(this).size()));
    m_app.appLook = m_services.settings.readInt(kWorkspace, kApplicationLook, ids::cmd::LookDefault);
    m_menuLoader = std::make_unique<platform::MenuLoader>(
        [this](int id) { dispatchCommand(id); }, [this](CommandState &s) { updateCommand(s); });
}

// The page area outlives this class's part of the object during destruction
// and still reports activations; nothing of the frame may answer them then.
CMainFrame::~CMainFrame()
{
    if (m_mdiArea)
        m_mdiArea->disconnect(this);
    if (m_titledChild)
        m_titledChild->disconnect(this);
}

bool CMainFrame::LoadFrame(int resourceId)
{
    setWindowIcon(m_services.resources.icon(resourceId));
    setWindowTitle(m_services.resources.string(ids::str::AppTitle));
    return OnCreate();
}

bool CMainFrame::OnCreate()
{
    applyLook(m_app.appLook);
    platform::StartupTrace::step("frame: look");
    createTabArea();
    if (!hasMenuResource())
        return false;
    platform::StartupTrace::step("frame: tab area");
    if (!createToolBar())
        return false;
    platform::StartupTrace::step("frame: toolbar");
    if (!createStatusBar())
        return false;
    platform::StartupTrace::step("frame: status bar");
    if (!createNavigationPane())
        return false;
    platform::StartupTrace::step("frame: navigation pane");
    createAccelerators();
    createKeyboardAccess();
    updateTitle();
    return true;
}

void CMainFrame::createTabArea()
{
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("pageArea"));
    setCentralWidget(m_mdiArea);
    new TabArea(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        if (auto *child = qobject_cast<PageWindow *>(window))
            m_currentChild = child;
        updateTitle();
    });
}

bool CMainFrame::hasMenuResource() const
{
    return m_services.resources.menu(ids::menu::MainFrame) != nullptr;
}

QMenuBar *CMainFrame::hiddenMenuBar()
{
    const MenuResource *menu = m_services.resources.menu(ids::menu::MainFrame);
    if (m_menuBar || !menu)
        return m_menuBar;
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    // A desktop with a global menu (KDE, Unity) would show even a hidden
    // native menu bar; this window has none to offer.
    m_menuBar->setNativeMenuBar(false);
    m_menuLoader->fillMenuBar(*menu, m_menuBar);
    setMenuBar(m_menuBar);
    m_menuBar->hide();
    return m_menuBar;
}

QMenu *CMainFrame::zoomMenu() const
{
    platform::MenuLoader::fill(m_zoomMenu);
    return m_zoomMenu;
}

bool CMainFrame::createToolBar()
{
    const ToolbarResource *resource =
        m_services.resources.toolbar(m_app.hiColorIcons ? ids::toolbar::HiColor : ids::toolbar::Standard);
    auto *toolBar = new MainToolBar(m_services.resources, this);
    toolBar->setWindowTitle(m_services.resources.string(ids::str::ToolbarName));
    if (!resource || !toolBar->load(*resource)) {
        delete toolBar;
        return false;
    }
    connect(toolBar, &MainToolBar::commandRequested, this, &CMainFrame::dispatchCommand);
    connect(toolBar, &MainToolBar::leaveRequested, this, &CMainFrame::focusPage);
    addToolBar(Qt::TopToolBarArea, toolBar);
    m_toolBar = toolBar;
    return true;
}

bool CMainFrame::createStatusBar()
{
    const MenuResource *zoom = m_services.resources.menu(ids::menu::Zoom);
    if (!zoom || zoom->items.empty())
        return false;
    m_statusBar = new MainStatusBar(m_services.resources, this);
    m_zoomMenu = m_menuLoader->buildPopupOnDemand(zoom->items.front(), this);
    m_zoomMenu->setObjectName(QStringLiteral("zoomMenu"));
    m_statusBar->setZoomMenu(m_zoomMenu);
    connect(m_statusBar, &MainStatusBar::commandRequested, this, &CMainFrame::dispatchCommand);
    setStatusBar(m_statusBar);
    return true;
}

bool CMainFrame::createNavigationPane()
{
    const NavigationContext navigation{m_app.currentPageName, m_app.currentPageUrl, m_app.openPages,
                                       m_app.siteLinks,       m_services.pages,        m_services.newDocument,
                                       m_services.resources,  m_services.launcher,     m_services.messages,
                                       m_services.settings};
    const notes::NotesContext notesContext{m_services.notesStore, m_services.resources, m_services.messages,
                                           m_app.selectedDate, m_app.noteSaveMode};
    m_navigationPane = new COutlookBar(navigation, notesContext, this);
    return m_navigationPane->CreateNavigationPane(*this);
}

void CMainFrame::createAccelerators()
{
    const AcceleratorTable *table = m_services.resources.accelerators(ids::accel::MainFrame);
    if (!table)
        return;
    for (const auto &entry : table->entries) {
        auto *shortcut = new QShortcut(entry.keys, this);
        const int id = entry.command;
        connect(shortcut, &QShortcut::activated, this, [this, id] { dispatchCommand(id); });
    }
}

void CMainFrame::createKeyboardAccess()
{
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, &CMainFrame::focusToolBar);
    auto *keys = new KeyboardAccess(this);
    connect(keys, &KeyboardAccess::altTapped, this, [this] {
        // A second tap goes back to the page, as it leaves a menu bar.
        if (m_toolBar && m_toolBar->containsFocus())
            focusPage();
        else
            focusToolBar();
    });
}

bool CMainFrame::focusToolBar()
{
    return m_toolBar && m_toolBar->isVisible() && m_toolBar->focusFirstButton();
}

void CMainFrame::focusPage()
{
    focusRegionWidget(PaneCycle::Page);
}

int CMainFrame::focusRegion() const
{
    const QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return -1;
    if (m_navigationPane && m_navigationPane->isAncestorOf(focus))
        return PaneCycle::Navigation;
    if (m_toolBar && m_toolBar->isAncestorOf(focus))
        return PaneCycle::ToolBar;
    if (m_mdiArea && (m_mdiArea == focus || m_mdiArea->isAncestorOf(focus)))
        return PaneCycle::Page;
    if (m_statusBar && m_statusBar->isAncestorOf(focus))
        return PaneCycle::StatusBar;
    return -1;
}

bool CMainFrame::focusRegionWidget(int region)
{
    setAttribute(Qt::WA_KeyboardFocusChange);
    switch (region) {
    case PaneCycle::Navigation: {
        OutlookPageStack *pages = m_navigationPane ? m_navigationPane->pageContainer() : nullptr;
        QWidget *button = pages ? pages->pageButton(std::max(pages->activePage(), 0)) : nullptr;
        if (!button || !button->isVisible())
            return false;
        button->setFocus(Qt::OtherFocusReason);
        return true;
    }
    case PaneCycle::ToolBar:
        return focusToolBar();
    case PaneCycle::Page: {
        PageWindow *child = activeChild();
        QWidget *view = child ? child->view() : nullptr;
        if (!view)
            return false;
        m_mdiArea->setActiveSubWindow(child);
        view->setFocus(Qt::OtherFocusReason);
        return true;
    }
    case PaneCycle::StatusBar: {
        QToolButton *zoom = zoomButton();
        if (!zoom || !zoom->isVisible())
            return false;
        zoom->setFocus(Qt::OtherFocusReason);
        return true;
    }
    default:
        return false;
    }
}

void CMainFrame::cycleFocus(bool forward)
{
    PaneCycle::Available available{};
    available[PaneCycle::Navigation] = m_navigationPane && m_navigationPane->isVisible();
    available[PaneCycle::ToolBar] = m_toolBar && m_toolBar->isVisible() && !m_toolBar->keyboardButtons().isEmpty();
    available[PaneCycle::Page] = activeChild() != nullptr;
    available[PaneCycle::StatusBar] = zoomButton() && zoomButton()->isVisible();
    int region = focusRegion();
    // A region that turns out unable to take the focus is passed over.
    for (int tried = 0; tried < PaneCycle::RegionCount; ++tried) {
        region = PaneCycle::next(region, forward, available);
        if (region < 0 || focusRegionWidget(region))
            return;
        available[size_t(region)] = false;
    }
}

PageWindow *CMainFrame::activeChild() const
{
    // The current page, whether or not the application has the focus: the
    // frame reacts to its page even while the user is in another program.
    // The page area's own idea of its active window is not enough: it has
    // none for a window added before the frame was first shown, and it drops
    // it whenever the focus moves to a widget outside every page window (the
    // HTML engine's do). So the frame keeps the page window it last made or
    // that was last activated, until another one is.
    if (!m_mdiArea)
        return nullptr;
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    if (m_currentChild && windows.contains(m_currentChild.data()))
        return m_currentChild;
    if (auto *current = qobject_cast<PageWindow *>(m_mdiArea->currentSubWindow()))
        return current;
    return windows.isEmpty() ? nullptr : qobject_cast<PageWindow *>(windows.last());
}

void CMainFrame::addChild(PageWindow *child)
{
    connect(child, &PageWindow::zoomShown, this, [this](int percent) {
        if (m_statusBar)
            m_statusBar->setZoomPercent(percent);
    });
    connect(child, &PageWindow::commandRequested, this, &CMainFrame::dispatchCommand);
    if (child->isProtected())
        child->setProtectedMark(m_services.resources.icon(ids::icon::ProtectedWindow),
                                m_services.resources.string(ids::str::ProtectedWindow));
    // The page window is read by its page's name.
    child->setAccessibleName(child->windowTitle());
    connect(child, &QWidget::windowTitleChanged, child, &QWidget::setAccessibleName);
    m_mdiArea->addSubWindow(child);
    child->showMaximized();
    m_currentChild = child;
    m_mdiArea->setActiveSubWindow(child);
    updateTitle();
}

CommandTarget *CMainFrame::activeViewTarget() const
{
    PageWindow *child = activeChild();
    return child ? child->pageCommands() : nullptr;
}

void CMainFrame::dispatchCommand(int id)
{
    if (CommandTarget *view = activeViewTarget(); view && view->onCommand(id))
        return;
    if (onCommand(id))
        return;
    m_application.onCommand(id);
}

void CMainFrame::updateCommand(CommandState &state)
{
    if (CommandTarget *view = activeViewTarget(); view && view->onUpdateCommand(state))
        return;
    if (onUpdateCommand(state))
        return;
    m_application.onUpdateCommand(state);
}

bool CMainFrame::onCommand(int id)
{
    if (VisualStyleTable::isStyleCommand(id)) {
        applyLook(id);
        return true;
    }
    if (id == ids::cmd::WindowManager) {
        WindowManagerDialog dialog(m_mdiArea, m_services.resources, this);
        dialog.exec();
        return true;
    }
    if (id == ids::cmd::NextPane || id == ids::cmd::PreviousPane) {
        cycleFocus(id == ids::cmd::NextPane);
        return true;
    }
    // The toolbar's customize command is taken and dropped on purpose: the
    // customize button offers only its quick list.
    return id == ids::cmd::ToolbarCustomize;
}

bool CMainFrame::onUpdateCommand(CommandState &state)
{
    if (VisualStyleTable::isStyleCommand(state.id)) {
        state.checked = state.id == m_app.appLook;
        state.radio = true;
        return true;
    }
    if (const auto percent = ZoomRule::fixedPercent(state.id)) {
        if (m_app.zoomPercent == *percent)
            state.checked = true;
        return true;
    }
    return false;
}

void CMainFrame::applyLook(int id)
{
    // The wait cursor is for a user who changes the look; the first look is
    // applied before the window shows.
    const bool busyCursor = isVisible();
    if (busyCursor)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // An unknown id resolves to the default look; that is what is kept and
    // stored, so the look menu always has a mark.
    const VisualStyle style = m_styles.resolve(id);
    m_app.appLook = style.id;
    LookApplier::apply(style);
    if (auto *tabs = m_mdiArea ? m_mdiArea->findChild<TabArea *>() : nullptr)
        tabs->restyle();
    update();
    m_services.settings.writeInt(kWorkspace, kApplicationLook, m_app.appLook);
    if (busyCursor)
        QGuiApplication::restoreOverrideCursor();
}

QToolBar *CMainFrame::toolBar() const
{
    return m_toolBar;
}

QLabel *CMainFrame::loadStatePane() const
{
    return m_statusBar ? m_statusBar->loadStatePane() : nullptr;
}

QToolButton *CMainFrame::zoomButton() const
{
    return m_statusBar ? m_statusBar->zoomButton() : nullptr;
}

void CMainFrame::showUpdateWarning(const QString &text)
{
    if (m_statusBar)
        m_statusBar->showUpdateWarning(text);
}

void CMainFrame::showSandboxWarning(const QString &text)
{
    if (m_statusBar)
        m_statusBar->showSandboxWarning(text);
}

void CMainFrame::setLoadState(const QString &text)
{
    if (QLabel *pane = loadStatePane())
        pane->setText(text);
}

void CMainFrame::showNote(const QString &text)
{
    constexpr int kNoteMs = 10000;
    if (m_statusBar)
        m_statusBar->showMessage(text, kNoteMs);
}

void CMainFrame::setZoomText(const QString &text)
{
    if (QToolButton *button = zoomButton())
        button->setText(text);
}

// The title follows the active page: "Kestrelview - " and its short name. A
// page may retitle itself while active (pages opened on a page's request take
// their HTML title), so the active child's title changes are followed too.
void CMainFrame::updateTitle()
{
    PageWindow *child = activeChild();
    if (m_titledChild != child) {
        if (m_titledChild)
            disconnect(m_titledChild, &QWidget::windowTitleChanged, this, nullptr);
        m_titledChild = child;
        if (child)
            connect(child, &QWidget::windowTitleChanged, this, &CMainFrame::updateTitle);
    }
    const QString title = child ? m_services.pages.frameTitle(child->windowTitle())
                                : m_services.resources.string(ids::str::AppTitle);
    setWindowTitle(title);
    // The protected window's field follows the window in front, as the title does.
    if (m_statusBar)
        m_statusBar->setProtectedWindowShown(child && child->isMarkedProtected());
}
