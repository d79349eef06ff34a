// Kestrelview: the bank's own browser. The work is done by the application
// object; this only picks the platform services and runs the event loop.
#include "app/CKestrelOnlineBanking3App.h"
#include "app/DesktopPlatform.h"
#include "platform/EngineEnvironment.h"
#include "platform/InstanceServer.h"
#include "platform/UiLanguage.h"
#include "platform/webengine/EngineLanguage.h"
#include "platform/webengine/ResourceSchemeHandler.h"
#include "platform/webengine/WebEngineHtmlControl.h"

#include <QApplication>

int main(int argc, char **argv)
{
    platform::prepareEngineEnvironment();
    platform::ResourceSchemeHandler::registerScheme();
    QApplication qtApp(argc, argv);
    platform::UiLanguage::install(qtApp);
    platform::EngineLanguage::applyToDefaultProfile();

    DesktopPlatform desktop;
    auto makeHtmlControl = []() -> platform::HtmlControl * { return new platform::WebEngineHtmlControl; };
    auto announceInstance = [](QWidget *mainWindow) { new platform::InstanceServer(mainWindow); };
    CKestrelOnlineBanking3App app(desktop.services(makeHtmlControl, announceInstance));
    if (!app.InitInstance(QApplication::arguments()))
        return app.handedOver() ? 0 : 1;
    const int status = QApplication::exec();
    app.ExitInstance();
    return status;
}
