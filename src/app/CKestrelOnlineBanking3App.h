#pragma once

#include "browser/ViewHost.h"
#include "core/AppData.h"
#include "core/PageCatalog.h"
#include "browser/CMultiDocTemplate.h"
#include "browser/PrintRequests.h"
#include "healthcheck/dialog/CSafeToolDlg.h"
#include "healthcheck/probes/HealthProbes.h"
#include "network/HostVerifier.h"
#include "network/SessionProxy.h"
#include "notes/NotesStore.h"
#include "platform/dialogkit/CommandTarget.h"
#include "platform/htmlcontrol/HtmlControl.h"
#include "platform/htmlcontrol/RequestGate.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class CMainFrame;
class DownloadDialog;
class PinnedHosts;
class RequestGuard;
class ResourceTable;
class WhitelistFilter;
class QWidget;
namespace platform {
class HtmlControl;
class InternetSettings;
class ProgramLauncher;
class ProgramLocations;
class SettingsStore;
class Shell;
class UserMessages;
class WindowFinder;
}

// What the application object needs from the platform. Every service is
// named by whoever makes the application: the program passes the real ones,
// tests pass doubles, and there is nothing to fall back on.
struct AppServices {
    using Announce = std::function<void(QWidget *mainWindow)>;
    using HtmlControlFactory = std::function<platform::HtmlControl *()>;
    using LineWriter = std::function<void(const QString &line)>;
    using GateSetter = std::function<void(const platform::RequestGates &gates)>;

    AppServices(platform::SettingsStore &settings, platform::WindowFinder &windowFinder,
                platform::InternetSettings &internetSettings, platform::Shell &shell,
                platform::UserMessages &messages, platform::ProgramLauncher &launcher,
                platform::ProgramLocations &locations, HealthProbes healthProbes,
                CSafeToolDlg::PauseFunction healthCheckPauses, const ResourceTable &resources,
                HtmlControlFactory makeHtmlControl, Announce announceInstance, LineWriter logRefusal)
        : settings(settings), windowFinder(windowFinder), internetSettings(internetSettings),
          shell(shell), messages(messages), launcher(launcher), locations(locations),
          healthProbes(std::move(healthProbes)), healthCheckPauses(std::move(healthCheckPauses)),
          resources(resources),
          makeHtmlControl(std::move(makeHtmlControl)), announceInstance(std::move(announceInstance)),
          logRefusal(std::move(logRefusal))
    {
    }

    platform::SettingsStore &settings;
    platform::WindowFinder &windowFinder;
    platform::InternetSettings &internetSettings;
    platform::Shell &shell;                 // opens addresses, starts programs
    platform::UserMessages &messages;       // message boxes
    platform::ProgramLauncher &launcher;    // the navigation pane's tools
    platform::ProgramLocations &locations;  // where the notes file lives
    HealthProbes healthProbes;
    // The health check's fixed pauses: timers in the program, tests' own.
    CSafeToolDlg::PauseFunction healthCheckPauses;
    const ResourceTable &resources;
    // Makes the HTML control of each page window's view.
    HtmlControlFactory makeHtmlControl;
    // Makes the running instance findable by later starts; may be empty.
    Announce announceInstance;
    // Takes one line per refused navigation for the whitelist's maintainers;
    // empty (nothing logged) unless they asked for it.
    LineWriter logRefusal;
    // Makes what checks the bank's pinned hosts with a connection of the
    // program's own. Without it, no pinned host can be confirmed.
    // Whether the engine's pages run in its sandbox; the customer is told
    // when they do not.
    bool pagesRunInSandbox = true;
    std::function<std::unique_ptr<HostVerifier>()> makeHostVerifier;
    // Hands the engine's request gates what the program decides, before the
    // first page is made; empty where the controls make no requests.
    GateSetter setRequestGates;
};

// The application object: start-up, the data every window shares (AppData),
// and the application-level commands. One exists per run; the windows are
// handed the state they use.
class CKestrelOnlineBanking3App : public QObject, public AppData, public CommandTarget, public ViewHost {
    Q_OBJECT
public:
    explicit CKestrelOnlineBanking3App(AppServices services, QObject *parent = nullptr);
    ~CKestrelOnlineBanking3App() override;

    // Prepares everything and opens the main window with the login page.
    // False when this start should end at once: handed over to a running
    // instance, or a part of the main window could not be made.
    bool InitInstance(const QStringList &arguments);
    int ExitInstance();

    // True when InitInstance handed this start over to a running instance.
    bool handedOver() const { return m_handedOver; }

    CMainFrame *mainFrame() const { return m_mainFrame.get(); }
    CMultiDocTemplate *docTemplate() const { return m_docTemplate.get(); }

    // Opens a service page unless it is open already (see PageCatalog).
    void OpenPage(const QString &shortName, SiteLinks::Key key);
    // The new-document command: a new page window for the pending page.
    void OnFileNew();

    bool onCommand(int id) override;

    // What the page windows' views ask of the application.
    bool loginWindowInFront() const override;
    void setLoadState(const QString &text) override;
    void openRequestedWindow(CKestrelOnlineBanking3View &opener) override;
    void applySessionProxy() override;
    void downloadRequested(platform::Download &download) override;
    void navigationRefused(const QString &windowTitle, const QString &address) override;
    void openInDesktopBrowser(const QString &address) override;
    void offerToMailProgram(const QString &address) override;
    PinnedHosts &pinnedHosts() override;
    PrintRequests &printRequests() override { return m_printRequests; }
    void identityRefused(const QString &windowTitle, const QString &address,
                         const QStringList &servedPins) override;

signals:
    // A download's window was opened (tests watch it).
    void downloadStarted(DownloadDialog *dialog);

private:
    QWidget *makeView(CKestrelOnlineBanking3Doc *document);
    void guardRequests();

    void OnAppAbout();
    void OnHealthCheck();
    void OnNetworkSettings();

    AppServices m_services;
    PageCatalog m_pages;
    network::SessionProxy m_sessionProxy;
    notes::NotesStore m_notesStore;
    bool m_handedOver = false;
    bool m_askingWhereToSave = false;   // a save dialog is open
    PrintRequests m_printRequests;      // every window's: one print dialog at a time
    QString m_loginPage;   // the login page's short name
    // While a page's new window is being made: the view that asked for it.
    CKestrelOnlineBanking3View *m_opener = nullptr;
    // Made at the first question, from the configuration's pins.
    std::unique_ptr<HostVerifier> m_hostVerifier;
    std::unique_ptr<PinnedHosts> m_pinnedHosts;
    // Every request of the engine is put to it; made once the whitelist is read.
    std::unique_ptr<WhitelistFilter> m_requestFilter;
    std::unique_ptr<RequestGuard> m_requestGuard;
    std::unique_ptr<CMultiDocTemplate> m_docTemplate;
    std::unique_ptr<CMainFrame> m_mainFrame;
    // The first page window's control, with the engine's own blank page in
    // it, until the first page window takes it.
    std::unique_ptr<platform::HtmlControl> m_firstControl;
    // One dialog serves every opening; a child of the main frame, so it goes first.
    std::unique_ptr<CSafeToolDlg> healthCheckDialog;
};
