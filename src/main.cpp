// Kestrelview: the bank's own browser. The work is done by the application
// object; this only picks the platform services, runs the event loop and, at
// the end, has the clipboard forget what was copied from the pages.
#include "app/CKestrelOnlineBanking3App.h"
#include "app/DesktopPlatform.h"
#include "platform/system/ClipboardGuard.h"
#include "platform/system/EndingSignals.h"
#include "platform/htmlcontrol/EngineEnvironment.h"
#include "platform/htmlcontrol/HtmlControl.h"
#include "platform/system/InstanceServer.h"
#include "platform/system/StartLock.h"
#include "platform/system/StartupTrace.h"
#include "platform/system/SystemClipboard.h"
#include "platform/dialogkit/UiLanguage.h"
#include "platform/webengine/EngineProfiles.h"
#include "platform/webengine/EngineStart.h"
#include "platform/webengine/WebEngineHtmlControl.h"
#include "resources/ResourceIds.h"
#include "routing/InstanceRouting.h"

#include <QApplication>
#include <QTimer>

namespace {

// A start that does not get its turn in this time goes on as if alone.
constexpr int kStartLockWaitMs = 10000;

} // namespace

int main(int argc, char **argv)
{
    platform::StartupTrace::step("main");
    platform::EngineStart::prepare();
    // The desktop matches the window to its menu entry by the entry's name:
    // on Wayland as the app id (from the desktop file name), on X11 as the
    // window class (the entry's StartupWMClass), which Qt takes from the
    // application name when the display connection opens.
    QCoreApplication::setApplicationName(QStringLiteral(KV_DESKTOP_FILE_NAME));
    QGuiApplication::setDesktopFileName(QStringLiteral(KV_DESKTOP_FILE_NAME));
    QApplication qtApp(argc, argv);
    // The program reads its own switches from the whole line; the engine,
    // which reads the application's arguments when it starts, gets none.
    const QStringList arguments = QApplication::arguments();
    platform::dropEngineSwitches(argc, argv);
    platform::StartupTrace::step("application object");
    DesktopPlatform desktop;
    // The desktop's proxy settings take a process start to read; it runs
    // while the engine starts.
    desktop.internetSettings.prepare();
    platform::UiLanguage::install(qtApp);
    platform::EngineStart::start();
    platform::EngineProfiles profiles;
    platform::StartupTrace::step("engine and its profiles");

    auto makeHtmlControl = [&profiles]() -> platform::HtmlControl * {
        return new platform::WebEngineHtmlControl(profiles);
    };
    auto announceInstance = [](QWidget *mainWindow) { new platform::InstanceServer(mainWindow); };
    AppServices services = desktop.services(makeHtmlControl, announceInstance);
    services.setRequestGates = [&profiles](const platform::RequestGates &gates) { profiles.setGates(gates); };
    services.healthProbes.programPackage = QStringLiteral(KV_PACKAGE_NAME);
    CKestrelOnlineBanking3App app(std::move(services));
    platform::StartupTrace::step("platform services and application");
    // Starts at the same moment take turns, so that one stays and the others
    // hand over to it; "/a" starts its own instance and needs no turn. When
    // the instance folder cannot be used there is nobody to hand over to, and
    // a start that finds an instance running ends (the lock has said why).
    platform::StartLock startLock;
    if (!skipsRouting(arguments)
        && startLock.acquire(kStartLockWaitMs) == platform::StartLock::Turn::AnotherInstanceRuns)
        return 1;
    const bool started = app.InitInstance(arguments);
    startLock.release();
    platform::StartupTrace::step("event loop");
    if (!started)
        return app.handedOver() ? 0 : 1;
    // What was copied from the pages does not outlive the program.
    platform::SystemClipboard clipboard;
    platform::ClipboardGuard pageCopies(clipboard, &platform::HtmlControl::pageHasFocus);
    // Asked to end by a signal or by the desktop session, the program ends
    // as on the exit command, then leaves whatever dialog or wait is open.
    // The handlers are put in place only now because the engine, as it
    // starts, resets these signals to their defaults.
    const auto endAsOnExit = [&app] {
        app.onCommand(ids::cmd::Exit);
        QCoreApplication::quit();
    };
    platform::EndingSignals endingSignals;
    QObject::connect(&endingSignals, &platform::EndingSignals::endRequested, &app, endAsOnExit);
    // The session manager's request is answered first; the ending follows.
    QObject::connect(&qtApp, &QGuiApplication::commitDataRequest, &app,
                     [&app, endAsOnExit] { QTimer::singleShot(0, &app, endAsOnExit); });
    const int status = QApplication::exec();
    app.ExitInstance();
    pageCopies.forgetPageCopies();
    return status;
}
