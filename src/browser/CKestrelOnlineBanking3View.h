#pragma once

#include "browser/WhitelistFilter.h"

#include <QStringList>
#include <QWidget>

struct AppData;
struct MenuResource;
class CKestrelOnlineBanking3Doc;
class PageCatalog;
class ResourceTable;
class ViewHost;
namespace platform {
class HtmlControl;
}

// The browser view of one page window: it shows its pages through an HTML
// control. When first updated it opens the page the application has pending
// (currentPageUrl) and gives its document the pending short name
// (currentPageName). Every navigation of every view passes the whitelist
// filter while the login window is in front; pages asking for new windows
// get new page windows of the program's own.
class CKestrelOnlineBanking3View : public QWidget {
    Q_OBJECT
public:
    // The view takes `control` as its child.
    CKestrelOnlineBanking3View(AppData &app, const ResourceTable &resources, const PageCatalog &pages,
                               ViewHost &host, platform::HtmlControl *control,
                               CKestrelOnlineBanking3Doc *document, QWidget *parent = nullptr);

    CKestrelOnlineBanking3Doc *document() const { return m_document; }
    platform::HtmlControl *control() const { return m_control; }
    const MenuResource *contextMenu() const { return m_contextMenu; }

    // Opens the pending page: the blank page first, then the requested
    // address, then the title. Called once, by whoever made the view.
    void OnInitialUpdate();

    // The rules of this view's events, public so that they read as the
    // steps they are.
    void OnBeforeNavigate2(const QString &address, bool &cancel);
    void OnStatusTextChange(const QString &text);
    void OnNewWindow2(bool &cancel);
    void OnNewWindow3(const QString &targetAddress);
    void OnDocumentComplete();

private:
    AppData &m_app;
    const ResourceTable &m_resources;
    ViewHost &m_host;
    platform::HtmlControl *m_control;
    CKestrelOnlineBanking3Doc *m_document;
    const MenuResource *m_contextMenu = nullptr;
    WhitelistFilter m_filter;
    QStringList m_fixedTitles;
    QString m_requestedWindowName;
};
