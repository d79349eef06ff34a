#include "app/CKestrelOnlineBanking3App.h"

#include "app/CAboutDlg.h"
#include "frame/CMainFrame.h"
#include "platform/SettingsStore.h"
#include "platform/WindowFinder.h"
#include "resources/ResourceIds.h"
#include "routing/InstanceRouting.h"
#include "siteconfig/SiteConfigLoader.h"

CKestrelOnlineBanking3App::CKestrelOnlineBanking3App(AppServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_pages(m_services.resources)
{
}

CKestrelOnlineBanking3App::~CKestrelOnlineBanking3App()
{
    m_mainFrame.reset();
}

// The order matters: the settings store is wiped before anything reads it, so
// every run starts from the defaults; the link table and the pending login
// page exist before the first page window asks for them.
bool CKestrelOnlineBanking3App::InitInstance(const QStringList &arguments)
{
    currentPageName = m_pages.nameOf(QStringLiteral("login"));
    if (routeToRunningInstance(m_services.windowFinder, m_pages.routingTitles(), arguments)) {
        m_handedOver = true;
        return false;
    }

    m_services.settings.deleteTree();

    LoadSiteLinks(*this, m_services.resources);
    currentPageUrl = siteLinks[SiteLinks::LOGIN];
    openPages.append(currentPageName);
    LoadWhitelist(*this, m_services.resources);

    m_docTemplate = std::make_unique<CMultiDocTemplate>(ids::menu::PageWindow, *this, m_services.viewFactory,
                                                        m_pages.nameOf(QStringLiteral("login")));

    m_mainFrame = std::make_unique<CMainFrame>(*this, *this, m_services.settings, m_services.resources, m_pages);
    if (!m_mainFrame->LoadFrame(ids::menu::MainFrame)) {
        m_mainFrame.reset();
        return false;
    }
    m_mainFrame->setAcceptDrops(true);

    OnFileNew();

    m_mainFrame->show();
    if (m_services.announceInstance)
        m_services.announceInstance(m_mainFrame.get());
    return true;
}

int CKestrelOnlineBanking3App::ExitInstance()
{
    return 0;
}

void CKestrelOnlineBanking3App::OpenPage(const QString &shortName, SiteLinks::Key key)
{
    currentPageName = shortName;
    currentPageUrl = siteLinks[key];
    if (openPages.contains(shortName))
        return;
    openPages.append(shortName);
    OnFileNew();
}

void CKestrelOnlineBanking3App::OnFileNew()
{
    if (m_docTemplate && m_mainFrame)
        m_docTemplate->OpenNewDocument(*m_mainFrame);
}

bool CKestrelOnlineBanking3App::onCommand(int id)
{
    if (const auto page = m_pages.forCommand(id); page && page->linkKey) {
        OpenPage(page->shortName, *page->linkKey);
        return true;
    }
    switch (id) {
    case ids::cmd::HealthCheck:
        OnHealthCheck();
        return true;
    case ids::cmd::NetworkSettings:
        OnNetworkSettings();
        return true;
    case ids::cmd::About:
        OnAppAbout();
        return true;
    case ids::cmd::Exit:
        if (m_mainFrame)
            m_mainFrame->close();
        return true;
    default:
        return false;
    }
}

void CKestrelOnlineBanking3App::OnAppAbout()
{
    CAboutDlg dialog(m_services.resources, m_mainFrame.get());
    dialog.exec();
}

// The health check and the network settings arrive with their own dialogs
// and platform services; until then the commands are accepted and do nothing.
void CKestrelOnlineBanking3App::OnHealthCheck() {}

void CKestrelOnlineBanking3App::OnNetworkSettings() {}
