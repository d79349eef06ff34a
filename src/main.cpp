// Kestrelview: the bank's own browser. The work is done by the application
// object; this only picks the platform services and runs the event loop.
#include "app/CKestrelOnlineBanking3App.h"
#include "healthcheck/LinuxHealthProbes.h"
#include "platform/DesktopInternetSettings.h"
#include "platform/DesktopShell.h"
#include "platform/EngineEnvironment.h"
#include "platform/InstanceServer.h"
#include "platform/LocalSocketWindowFinder.h"
#include "platform/ProcessCommandRunner.h"
#include "platform/ProgramLauncher.h"
#include "platform/ProgramLocations.h"
#include "platform/QSettingsStore.h"
#include "platform/UserMessages.h"
#include "platform/webengine/ResourceSchemeHandler.h"
#include "platform/webengine/WebEngineHtmlControl.h"
#include "resources/ResourceTable.h"

#include <QApplication>

int main(int argc, char **argv)
{
    platform::prepareEngineEnvironment();
    platform::ResourceSchemeHandler::registerScheme();
    QApplication qtApp(argc, argv);

    platform::QSettingsStore settings;
    platform::LocalSocketWindowFinder windowFinder;
    platform::ProcessCommandRunner commandRunner;
    platform::DesktopInternetSettings internetSettings(commandRunner);
    platform::DesktopShell shell;
    platform::DesktopUserMessages messages;
    platform::DesktopProgramLauncher launcher;
    platform::SystemProgramLocations locations;
    LinuxHealthProbes healthProbes;
    auto makeHtmlControl = []() -> platform::HtmlControl * { return new platform::WebEngineHtmlControl; };
    auto announceInstance = [](QWidget *mainWindow) { new platform::InstanceServer(mainWindow); };
    CKestrelOnlineBanking3App app({settings, windowFinder, internetSettings, shell, messages, launcher,
                                   locations, healthProbes.probes(), ResourceTable::builtIn(),
                                   makeHtmlControl, announceInstance});
    if (!app.InitInstance(QApplication::arguments()))
        return app.handedOver() ? 0 : 1;
    const int status = QApplication::exec();
    app.ExitInstance();
    return status;
}
