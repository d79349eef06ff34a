#include "app/CKestrelOnlineBanking3App.h"

#include "app/CAboutDlg.h"
#include "browser/AddressDisplay.h"
#include "browser/CChildFrame.h"
#include "browser/CKestrelOnlineBanking3Doc.h"
#include "browser/CKestrelOnlineBanking3View.h"
#include "browser/DownloadDialog.h"
#include "browser/DownloadTask.h"
#include "browser/PinnedHosts.h"
#include "browser/RefusalLog.h"
#include "browser/RequestGuard.h"
#include "browser/WhitelistFilter.h"
#include "frame/CMainFrame.h"
#include "notes/NotesFileLocation.h"
#include "platform/htmlcontrol/Download.h"
#include "platform/htmlcontrol/ResourceAddress.h"
#include "platform/system/ProxySettingsLauncher.h"
#include "platform/system/Shell.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/StartupTrace.h"
#include "platform/dialogkit/UserMessages.h"
#include "platform/system/WindowFinder.h"
#include "resources/ResourceIds.h"
#include "routing/InstanceRouting.h"
#include "siteconfig/SiteConfigLoader.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

CKestrelOnlineBanking3App::CKestrelOnlineBanking3App(AppServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_pages(m_services.resources),
      m_sessionProxy(m_services.internetSettings),
      m_notesStore(notes::NotesFileLocation::path(m_services.locations,
                                                  m_services.resources.string(ids::str::AppName)))
{
}

CKestrelOnlineBanking3App::~CKestrelOnlineBanking3App()
{
    healthCheckDialog.reset();
    m_mainFrame.reset();
    // Whatever the engine still asks from here on is refused.
    if (m_services.setRequestGates)
        m_services.setRequestGates({});
}

// The order matters: the settings store is wiped before anything reads it, so
// every run starts from the defaults; the link table and the pending login
// page exist before the first page window asks for them.
bool CKestrelOnlineBanking3App::InitInstance(const QStringList &arguments)
{
    m_loginPage = m_pages.nameOf(QStringLiteral("login"));
    const QString &loginPage = m_loginPage;
    currentPageName = loginPage;
    if (routeToRunningInstance(m_services.windowFinder, m_pages.routingTitles(), arguments)) {
        m_handedOver = true;
        return false;
    }

    platform::StartupTrace::step("routing");
    // The desktop's proxy settings take a process start to read; that runs
    // beside the site configuration's loading.
    m_sessionProxy.prepare();
    m_services.settings.deleteTree();

    LoadSiteLinks(*this, m_services.resources);
    currentPageUrl = siteLinks[SiteLinks::LOGIN];
    openPages.append(currentPageName);
    LoadWhitelist(*this, m_services.resources);
    guardRequests();
    platform::StartupTrace::step("settings, site links and whitelist");
    // The engine takes up a changed proxy only with some delay; setting it
    // before the first control is made spares the first page that wait.
    m_sessionProxy.apply();
    platform::StartupTrace::step("session proxy");
    m_docTemplate = std::make_unique<CMultiDocTemplate>(
        ids::menu::PageWindow, *this,
        [this](AppData &, CKestrelOnlineBanking3Doc *document) { return makeView(document); }, loginPage);

    // The frame applies its look before it makes its first widget; made
    // before the engine's first view, no widget is styled twice. The engine
    // does nothing before the event loop runs, so it loses nothing by this.
    m_mainFrame = std::make_unique<CMainFrame>(
        *this, *this,
        MainFrameServices{m_services.settings, m_services.resources, m_pages, m_notesStore,
                          m_services.launcher, m_services.messages, [this] { OnFileNew(); }});
    platform::StartupTrace::step("main frame object");
    if (!m_mainFrame->LoadFrame(ids::menu::MainFrame)) {
        m_mainFrame.reset();
        return false;
    }
    platform::StartupTrace::step("main frame");
    m_firstControl.reset(m_services.makeHtmlControl());
    // The first page window is the login window: its control starts the
    // engine in the protected family's profile, where it will show its pages.
    m_firstControl->Protect();
    m_firstControl->StartEngine(m_services.resources.string(ids::str::BlankPage));
    platform::StartupTrace::step("engine started");
    m_mainFrame->setAcceptDrops(true);
    OnFileNew();
    platform::StartupTrace::step("first page window");
    // Past their date the bank's keys only warn, so that a stale install does
    // not lock the customer out; the customer is told to update.
    if (!pinnedHosts().expiredHosts().isEmpty())
        m_mainFrame->showUpdateWarning(m_services.resources.string(ids::str::PinsExpired));
    if (!m_services.pagesRunInSandbox)
        m_mainFrame->showSandboxWarning(m_services.resources.string(ids::str::PagesUnsandboxed));

    m_mainFrame->show();
    platform::StartupTrace::step("main frame shown");
    if (m_services.announceInstance)
        m_services.announceInstance(m_mainFrame.get());
    return true;
}

int CKestrelOnlineBanking3App::ExitInstance()
{
    return 0;
}

QWidget *CKestrelOnlineBanking3App::makeView(CKestrelOnlineBanking3Doc *document)
{
    // The early control is the login window's only.
    if (m_firstControl && currentPageName != m_loginPage)
        m_firstControl.reset();
    platform::HtmlControl *control = m_firstControl ? m_firstControl.release() : m_services.makeHtmlControl();
    auto *view = new CKestrelOnlineBanking3View(*this, m_services.resources, m_pages, *this, control, document);
    view->OnInitialUpdate(m_opener);
    return view;
}

// Known by the name the window was opened with, which no page can change.
bool CKestrelOnlineBanking3App::loginWindowInFront() const
{
    const auto *child = m_mainFrame ? qobject_cast<const CChildFrame *>(m_mainFrame->activeChild()) : nullptr;
    return child && child->document()->shortName() == m_loginPage;
}

void CKestrelOnlineBanking3App::setLoadState(const QString &text)
{
    if (m_mainFrame)
        m_mainFrame->setLoadState(text);
}

void CKestrelOnlineBanking3App::openRequestedWindow(CKestrelOnlineBanking3View &opener)
{
    const QScopedValueRollback<CKestrelOnlineBanking3View *> asking(m_opener, &opener);
    OnFileNew();
}

void CKestrelOnlineBanking3App::applySessionProxy()
{
    m_sessionProxy.apply();
}

// The file is saved where the user says, under a name the user saw, from a
// host the dialog names; an existing file is replaced only on the user's
// word. Nothing saved is opened. While one save dialog is open, further
// offers are dropped: a page cannot pile dialogs up behind it.
void CKestrelOnlineBanking3App::downloadRequested(platform::Download &download)
{
    if (m_askingWhereToSave)
        return;
    const QScopedValueRollback<bool> asking(m_askingWhereToSave, true);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString suggested = QDir(folder.isEmpty() ? QDir::homePath() : folder)
                                  .filePath(QFileInfo(download.suggestedFileName()).fileName());
    const AddressDisplay source = AddressDisplay::of(download.address());
    const QString caption = !source.hasHost()
        ? m_services.resources.string(ids::str::DownloadSaveCaption)
        : m_services.resources.string(ids::str::DownloadSaveFromHost).arg(source.site());
    const auto chosen = m_services.messages.askSavePath(m_mainFrame.get(), caption, suggested);
    if (!chosen)
        return;
    const bool exists = QFileInfo::exists(*chosen);
    if (exists
        && !m_services.messages.confirm(m_mainFrame.get(), m_services.resources.string(ids::str::AppTitle),
                                        m_services.resources.string(ids::str::DownloadReplace)
                                            .arg(QDir::toNativeSeparators(*chosen)))) {
        return;
    }
    auto *task = new DownloadTask(download, *chosen, exists);
    auto *dialog = new DownloadDialog(m_services.resources, task, [this](const QString &folderPath) {
        m_services.shell.openAddress(QUrl::fromLocalFile(folderPath).toString(QUrl::FullyEncoded));
    }, m_mainFrame.get());
    dialog->show();
    emit downloadStarted(dialog);
}

// From the lists just read on, the engine sends nothing the guard does not
// admit.
void CKestrelOnlineBanking3App::guardRequests()
{
    m_requestFilter = std::make_unique<WhitelistFilter>(*this, m_services.resources.string(ids::str::BlankPage),
                                                        platform::resourceAddressPrefix());
    m_requestGuard = std::make_unique<RequestGuard>(
        *m_requestFilter, [this]() -> PinnedHosts & { return pinnedHosts(); },
        [this](const QString &page, const QString &kind, const QString &address) {
            if (m_services.logRefusal)
                m_services.logRefusal(refusallog::requestLine(QDateTime::currentDateTime(), page, kind, address));
        });
    if (m_services.setRequestGates)
        m_services.setRequestGates(m_requestGuard->gates());
}

void CKestrelOnlineBanking3App::openInDesktopBrowser(const QString &address)
{
    const QString shown = AddressDisplay::of(address).text();
    if (!m_services.shell.openAddress(address))
        m_services.messages.inform(m_mainFrame.get(), m_services.resources.string(ids::str::AppName),
                                   m_services.resources.string(ids::str::DesktopBrowserFailed).arg(shown));
    else if (m_mainFrame)
        m_mainFrame->showNote(m_services.resources.string(ids::str::OpenedInDesktopBrowser).arg(shown));
}

void CKestrelOnlineBanking3App::offerToMailProgram(const QString &address)
{
    // "mailto:" and the address, before any header the page added.
    const QString recipient = QUrl::fromPercentEncoding(address.mid(7).section(u'?', 0, 0).toUtf8());
    if (!m_services.messages.confirm(m_mainFrame.get(), m_services.resources.string(ids::str::AppName),
                                     m_services.resources.string(ids::str::MailQuestion).arg(recipient)))
        return;
    if (!m_services.shell.openAddress(address))
        m_services.messages.inform(m_mainFrame.get(), m_services.resources.string(ids::str::AppName),
                                   m_services.resources.string(ids::str::MailProgramFailed).arg(recipient));
}

namespace {

// Stands in where the program was given no way to check a host: every
// pinned host stays unconfirmed, so nothing is sent to it.
class NoHostVerifier : public HostVerifier {
public:
    void verify(const pinning::PinSet &, std::function<void(const Verdict &)> done) override
    {
        QTimer::singleShot(0, &m_context, [done = std::move(done)] {
            done({false, QStringLiteral("no way to check the host"), {}});
        });
    }

private:
    QObject m_context;
};

} // namespace

PinnedHosts &CKestrelOnlineBanking3App::pinnedHosts()
{
    if (!m_pinnedHosts) {
        m_hostVerifier = m_services.makeHostVerifier ? m_services.makeHostVerifier()
                                                     : std::make_unique<NoHostVerifier>();
        m_pinnedHosts = std::make_unique<PinnedHosts>(pins, *m_hostVerifier,
                                                      [] { return QDateTime::currentDateTime(); });
    }
    return *m_pinnedHosts;
}

void CKestrelOnlineBanking3App::identityRefused(const QString &windowTitle, const QString &address,
                                                const QStringList &servedPins)
{
    if (m_services.logRefusal)
        m_services.logRefusal(refusallog::identityLine(QDateTime::currentDateTime(), windowTitle, address,
                                                       servedPins));
}

void CKestrelOnlineBanking3App::navigationRefused(const QString &windowTitle, const QString &address)
{
    if (m_services.logRefusal)
        m_services.logRefusal(refusallog::line(QDateTime::currentDateTime(), windowTitle, address));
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

void CKestrelOnlineBanking3App::OnHealthCheck()
{
    if (!healthCheckDialog) {
        // The pins were loaded at the start; they stay as they are for the run.
        HealthProbes probes = m_services.healthProbes;
        probes.keyPins = &pins;
        probes.pagesRunInSandbox = m_services.pagesRunInSandbox;
        healthCheckDialog = std::make_unique<CSafeToolDlg>(
            m_services.resources, std::move(probes), m_services.shell, m_services.messages,
            antivirusNames, m_services.healthCheckPauses, m_mainFrame.get());
    }
    healthCheckDialog->exec();
}

// Where no settings program can be started, the user still learns where the
// proxy comes from and how to change it.
void CKestrelOnlineBanking3App::OnNetworkSettings()
{
    if (!platform::ProxySettingsLauncher(m_services.shell, qEnvironmentVariable("XDG_CURRENT_DESKTOP")).open())
        m_services.messages.inform(m_mainFrame.get(), m_services.resources.string(ids::str::AppTitle),
                                   m_services.resources.string(ids::str::NetworkSettingsMissing));
}
