#pragma once

#include "core/AppData.h"
#include "core/PageCatalog.h"
#include "frame/CMultiDocTemplate.h"
#include "platform/CommandTarget.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class CMainFrame;
class ResourceTable;
class QWidget;
namespace platform {
class SettingsStore;
class WindowFinder;
}

// What the application object needs from the platform. Every service is
// named by whoever makes the application: the program passes the real ones,
// tests pass doubles, and there is nothing to fall back on.
struct AppServices {
    using Announce = std::function<void(QWidget *mainWindow)>;

    AppServices(platform::SettingsStore &settings, platform::WindowFinder &windowFinder,
                const ResourceTable &resources, CMultiDocTemplate::ViewFactory viewFactory,
                Announce announceInstance)
        : settings(settings), windowFinder(windowFinder), resources(resources),
          viewFactory(std::move(viewFactory)), announceInstance(std::move(announceInstance))
    {
    }

    platform::SettingsStore &settings;
    platform::WindowFinder &windowFinder;
    const ResourceTable &resources;
    // Makes the view of each page window.
    CMultiDocTemplate::ViewFactory viewFactory;
    // Makes the running instance findable by later starts; may be empty.
    Announce announceInstance;
};

// The application object: start-up, the data every window shares (AppData),
// and the application-level commands. One exists per run; the windows are
// handed the state they use.
class CKestrelOnlineBanking3App : public QObject, public AppData, public CommandTarget {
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

private:
    void OnAppAbout();
    void OnHealthCheck();
    void OnNetworkSettings();

    AppServices m_services;
    PageCatalog m_pages;
    bool m_handedOver = false;
    std::unique_ptr<CMultiDocTemplate> m_docTemplate;
    std::unique_ptr<CMainFrame> m_mainFrame;
};
