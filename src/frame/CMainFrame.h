#pragma once

#include "frame/VisualStyle.h"
#include "platform/dialogkit/CommandTarget.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

struct AppData;
class COutlookBar;
class PageCatalog;
class ResourceTable;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class MainStatusBar;
class MainToolBar;
class PageWindow;
namespace notes {
class NotesStore;
}
namespace platform {
class MenuLoader;
class ProgramLauncher;
class SettingsStore;
class UserMessages;
}

// What the main frame works with besides the shared state.
struct MainFrameServices {
    platform::SettingsStore &settings;
    const ResourceTable &resources;
    const PageCatalog &pages;
    notes::NotesStore &notesStore;
    platform::ProgramLauncher &launcher;   // the navigation pane's tools
    platform::UserMessages &messages;
    std::function<void()> newDocument;     // a page window for the pending page
};

// The main window: page windows as tabs, the service toolbar, the status bar
// with the load state and the zoom button, and the visual styles. Commands
// from its toolbar, menus and accelerators go to the active page's view
// first, then to the frame itself, then to the application.
class CMainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    CMainFrame(AppData &app, CommandTarget &application, MainFrameServices services,
               QWidget *parent = nullptr);
    ~CMainFrame() override;

    // Builds the window's parts from frame resource `resourceId`. False when a
    // required part could not be built; the frame must then be discarded.
    bool LoadFrame(int resourceId);

    // Sends a command along the route described above.
    void dispatchCommand(int id);
    void updateCommand(CommandState &state);

    bool onCommand(int id) override;
    bool onUpdateCommand(CommandState &state) override;

    void applyLook(int id);

    QMdiArea *mdiArea() const { return m_mdiArea; }
    PageWindow *activeChild() const;
    void addChild(PageWindow *child);

    QToolBar *toolBar() const;
    COutlookBar *navigationPane() const { return m_navigationPane; }
    // The frame's menu bar is never shown (the toolbar stands for it); it is
    // made when first asked for.
    QMenuBar *hiddenMenuBar();
    // The zoom button's menu, its entries made now if it never opened.
    QMenu *zoomMenu() const;
    QLabel *loadStatePane() const;
    QToolButton *zoomButton() const;
    void setLoadState(const QString &text);
    // Shows `text` over the load state pane for a while: what the program
    // did for the customer, which the next page's load state must not hide
    // at once.
    void showNote(const QString &text);
    // Shows, until the program ends, that the program must be updated.
    void showUpdateWarning(const QString &text);
    void showSandboxWarning(const QString &text);
    void setZoomText(const QString &text);

    // Keyboard: F10 or Alt alone to the toolbar; F6 and Shift+F6 through the
    // navigation pane, the toolbar, the page and the status bar.
    bool focusToolBar();
    void focusPage();
    void cycleFocus(bool forward);

private:
    bool OnCreate();
    void createTabArea();
    bool hasMenuResource() const;
    bool createToolBar();
    bool createStatusBar();
    bool createNavigationPane();
    void createAccelerators();
    void createKeyboardAccess();
    int focusRegion() const;
    bool focusRegionWidget(int region);
    void updateTitle();
    CommandTarget *activeViewTarget() const;

    AppData &m_app;
    CommandTarget &m_application;
    MainFrameServices m_services;
    std::unique_ptr<platform::MenuLoader> m_menuLoader;
    VisualStyleTable m_styles;

    QMenu *m_zoomMenu = nullptr;
    MainStatusBar *m_statusBar = nullptr;
    MainToolBar *m_toolBar = nullptr;
    COutlookBar *m_navigationPane = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QMdiArea *m_mdiArea = nullptr;
    QPointer<PageWindow> m_titledChild;
    QPointer<PageWindow> m_currentChild;
};
