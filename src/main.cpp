// Kestrelview: the bank's own browser. The work is done by the application
// object; this only provides the platform services and the event loop.
#include "app/CKestrelOnlineBanking3App.h"
#include "platform/EngineEnvironment.h"
#include "platform/LocalSocketWindowFinder.h"
#include "platform/QSettingsStore.h"
#include "resources/ResourceTable.h"

#include <QApplication>

int main(int argc, char **argv)
{
    platform::prepareEngineEnvironment();
    QApplication qtApp(argc, argv);

    platform::QSettingsStore settings;
    platform::LocalSocketWindowFinder windowFinder;
    CKestrelOnlineBanking3App app({settings, windowFinder, ResourceTable::builtIn()});
    if (!app.InitInstance(QApplication::arguments()))
        return app.handedOver() ? 0 : 1;
    const int status = QApplication::exec();
    app.ExitInstance();
    return status;
}
