#pragma once

#include "browser/CrashRecovery.h"
#include "browser/PrintRequests.h"
#include "browser/WhitelistFilter.h"
#include "platform/dialogkit/CommandTarget.h"

#include <QStringList>
#include <QWidget>

#include <memory>

struct AppData;
struct MenuResource;
class CKestrelOnlineBanking3Doc;
class CustomZoomDialog;
class LinkOverlay;
class PageDialogs;
class PageCatalog;
class QMenu;
class ResourceTable;
class ViewHost;
namespace platform {
class Download;
class HtmlControl;
enum class RequestKind;
struct ScriptDialog;
class MenuLoader;
}

// The browser view of one page window: it shows its pages through an HTML
// control. When first updated it opens the page the application has pending
// (currentPageUrl) and gives its document the pending short name
// (currentPageName). The whitelist filter checks every navigation and every
// request of the protected family (the login window and the windows its
// pages ask for, and theirs in turn) and, while the login window is in
// front, the navigations of every view; pages asking for new windows get new
// page windows of the program's own.
//
// The view is a command target: the page menu's commands (print, clipboard,
// history, refresh, text encoding) act on this view; the zoom commands reach
// the active view and set the zoom shared by every view. The zoom and the
// encoding choice live in AppData, so each command starts from the last
// value chosen in any window.
class CKestrelOnlineBanking3View : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    // The view takes `control` as its child.
    CKestrelOnlineBanking3View(AppData &app, const ResourceTable &resources, const PageCatalog &pages,
                               ViewHost &host, platform::HtmlControl *control,
                               CKestrelOnlineBanking3Doc *document, QWidget *parent = nullptr);
    ~CKestrelOnlineBanking3View() override;

    CKestrelOnlineBanking3Doc *document() const { return m_document; }
    platform::HtmlControl *control() const { return m_control; }
    const MenuResource *contextMenu() const { return m_contextMenu; }
    // The page menu as shown (from the context menu resource), and the
    // custom zoom dialog the view keeps; both are made when first needed.
    QMenu *contextMenuPopup();
    CustomZoomDialog *customZoomDialog();

    bool onCommand(int id) override;
    bool onUpdateCommand(CommandState &state) override;

    // Opens the page menu at `globalPos`, horizontally centred on it.
    void showContextMenu(const QPoint &globalPos);

    // Opens the pending page: the blank page first, then the requested
    // address, then the title. Called once, by whoever made the view; with
    // the view whose page asked for this window, from inside its NewWindow3.
    void OnInitialUpdate(CKestrelOnlineBanking3View *opener = nullptr);

    // Whether this view is of the protected family: the login window, or a
    // window a page of the family asked for. Its navigations and requests
    // are checked for its whole life, whatever window is in front.
    bool isProtected() const { return m_navigator.isProtected(); }
    // Whether this is the window opened for the login page, the protected one.
    bool isLoginWindow() const { return m_navigator.isLoginWindow; }
    // Where the hovered link goes, at the bottom-left of the page.
    // The hovered link's address over the page; made at the first hover.
    LinkOverlay *linkOverlay();

    // The page's script dialogs, asked inside this window.
    PageDialogs *dialogs() const { return m_dialogs; }
    // Whether this window is the one in front; its dialogs, print dialogs and
    // download offers show only then.
    void setInFront(bool inFront);
    // Closing while the page waits for a dialog's answer: the question is
    // declined and the window closes once the page has it (true). The page
    // cannot be taken away while the engine is inside its dialog call.
    bool holdCloseForDialog();

    // The rules of this view's events, public so that they read as the
    // steps they are.
    void OnBeforeNavigate2(const QString &address, bool &cancel);
    void OnDownloadRequested(platform::Download *download);
    void OnPrintRequested(bool followsUserAction);
    void OnStatusTextChange(const QString &text);
    void OnLinkHovered(const QString &address);
    void OnNewWindow2(bool &cancel);
    void OnNewWindow3(const QString &targetAddress);
    void OnDocumentComplete();
    void OnPageStopped();
    void OnIdentityVerdict(const QString &hostPort, bool genuine);
    void OnScriptDialog(platform::ScriptDialog &dialog);

signals:
    // The shared zoom was applied to this view: the frame shows it.
    void zoomShown(int percent);
    // A command of the page menu that is not the view's (the application's
    // About): the frame sends it on along its usual route.
    void commandRequested(int id);

private:
    bool admitsIdentity(const QString &address);
    void showRefusal(const QString &address);
    void showIdentityRefusal(const QString &address);
    void print(PrintRequests::Origin origin, bool followsUserAction);
    void zoom(int command);
    void customerNavigates();
    void changeEncoding(int command);
    AppData &m_app;
    const ResourceTable &m_resources;
    ViewHost &m_host;
    platform::HtmlControl *m_control;
    CKestrelOnlineBanking3Doc *m_document;
    const MenuResource *m_contextMenu = nullptr;
    std::unique_ptr<platform::MenuLoader> m_menuLoader;
    QMenu *m_contextMenuPopup = nullptr;
    WhitelistFilter m_filter;
    WhitelistFilter::Navigator m_navigator;
    QString m_loginTitle;
    QString m_blankPage;
    QStringList m_fixedTitles;
    CrashRecovery m_crashRecovery{false};   // set anew once the view knows who it is
    bool m_watchesPinsAfterFirstPage = false;   // the login window, until its first page is in
    bool m_showsStoppedPage = false;   // from the stopped page's load until the next navigation
    QString m_requestedWindowName;
    QString m_waitingAddress;   // a navigation waiting for its host's identity to be confirmed
    CustomZoomDialog *m_zoomDialog = nullptr;
    LinkOverlay *m_linkOverlay = nullptr;
    PageDialogs *m_dialogs = nullptr;
    bool m_closeWhenAnswered = false;
};
