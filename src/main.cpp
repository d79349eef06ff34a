// Kestrelview: the bank's own browser. The work is done by the application
// object; this only picks the platform services and runs the event loop.
#include "app/CKestrelOnlineBanking3App.h"
#include "frame/CMultiDocTemplate.h"
#include "platform/EngineEnvironment.h"
#include "platform/InstanceServer.h"
#include "platform/LocalSocketWindowFinder.h"
#include "platform/QSettingsStore.h"
#include "resources/ResourceTable.h"

#include <QApplication>

int main(int argc, char **argv)
{
    platform::prepareEngineEnvironment();
    QApplication qtApp(argc, argv);

    const ResourceTable &resources = ResourceTable::builtIn();
    platform::QSettingsStore settings;
    platform::LocalSocketWindowFinder windowFinder;
    auto announceInstance = [](QWidget *mainWindow) { new platform::InstanceServer(mainWindow); };
    CKestrelOnlineBanking3App app({settings, windowFinder, resources,
                                   CMultiDocTemplate::browserView(resources), announceInstance});
    if (!app.InitInstance(QApplication::arguments()))
        return app.handedOver() ? 0 : 1;
    const int status = QApplication::exec();
    app.ExitInstance();
    return status;
}
