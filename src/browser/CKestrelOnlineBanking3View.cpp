#include "browser/CKestrelOnlineBanking3View.h"

#include "browser/CKestrelOnlineBanking3Doc.h"
#include "browser/StatusText.h"
#include "browser/ViewHost.h"
#include "core/AppData.h"
#include "core/PageCatalog.h"
#include "platform/HtmlControl.h"
#include "platform/ResourceAddress.h"
#include "platform/ScriptDialogs.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QVBoxLayout>

CKestrelOnlineBanking3View::CKestrelOnlineBanking3View(AppData &app, const ResourceTable &resources,
                                                       const PageCatalog &pages, ViewHost &host,
                                                       platform::HtmlControl *control,
                                                       CKestrelOnlineBanking3Doc *document,
                                                       QWidget *parent)
    : QWidget(parent), m_app(app), m_resources(resources), m_host(host), m_control(control),
      m_document(document),
      m_filter(app, resources.string(ids::str::LoginTitle), resources.string(ids::str::BlankPage),
               platform::resourceAddressPrefix()),
      m_fixedTitles(pages.fixedPageNames()),
      m_requestedWindowName(pages.nameOf(QStringLiteral("requested")))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_control->setParent(this);
    layout->addWidget(m_control);
    setFocusProxy(m_control);

    // Direct connections: the control reads the answers when the signal returns.
    using platform::HtmlControl;
    connect(m_control, &HtmlControl::BeforeNavigate2, this, &CKestrelOnlineBanking3View::OnBeforeNavigate2);
    connect(m_control, &HtmlControl::StatusTextChange, this, &CKestrelOnlineBanking3View::OnStatusTextChange);
    connect(m_control, &HtmlControl::NewWindow2, this, &CKestrelOnlineBanking3View::OnNewWindow2);
    connect(m_control, &HtmlControl::NewWindow3, this, &CKestrelOnlineBanking3View::OnNewWindow3);
    connect(m_control, &HtmlControl::DocumentComplete, this, &CKestrelOnlineBanking3View::OnDocumentComplete);
    platform::showScriptDialogs(*m_control, resources.string(ids::str::AppTitle));
}

void CKestrelOnlineBanking3View::OnInitialUpdate()
{
    m_control->put_Silent(true);
    m_contextMenu = m_resources.menu(ids::menu::PageContext);
    m_control->Navigate2(m_resources.string(ids::str::BlankPage));
    m_control->Navigate2(m_app.currentPageUrl, platform::HtmlControl::navNewWindowsManaged);
    m_document->SetTitle(m_app.currentPageName);
}

void CKestrelOnlineBanking3View::OnBeforeNavigate2(const QString &address, bool &cancel)
{
    m_host.applySessionProxy();
    if (m_filter.check(m_host.activeChildTitle(), address) != WhitelistFilter::Decision::Refused)
        return;
    cancel = true;
    m_control->LoadFromResource(ids::html::Refusal);
}

// The pane follows whichever view spoke last, so it is written through the
// main window rather than this view's own frame.
void CKestrelOnlineBanking3View::OnStatusTextChange(const QString &text)
{
    m_host.setLoadState(m_resources.string(statusTextMeansLoaded(text) ? ids::str::LoadStateDone
                                                                       : ids::str::LoadStateLoading));
}

void CKestrelOnlineBanking3View::OnNewWindow2(bool &cancel)
{
    cancel = true;
}

void CKestrelOnlineBanking3View::OnNewWindow3(const QString &targetAddress)
{
    m_app.currentPageName = m_requestedWindowName;
    m_app.currentPageUrl = targetAddress;
    if (targetAddress != m_resources.string(ids::str::BlankPage))
        m_host.openNewDocument();
}

// Fixed pages keep their names; every other page bears the title of what it
// shows, after every completed load.
void CKestrelOnlineBanking3View::OnDocumentComplete()
{
    if (!m_fixedTitles.contains(m_document->title()))
        m_document->SetTitle(m_control->get_title());
}
