// The program as main.cpp starts it, ending at its login page's
// DocumentComplete, for timing the whole start.
#include "app/CKestrelOnlineBanking3App.h"
#include "app/DesktopPlatform.h"
#include "platform/system/StartupTrace.h"
#include "platform/webengine/EngineProfiles.h"
#include "platform/webengine/EngineStart.h"
#include "platform/webengine/WebEngineHtmlControl.h"

#include <QApplication>

int main(int argc, char **argv)
{
    platform::StartupTrace::step("main");
    platform::EngineStart::prepare();
    QApplication qtApp(argc, argv);

    DesktopPlatform desktop;
    desktop.internetSettings.prepare();
    platform::EngineStart::start();
    platform::EngineProfiles profiles;
    QString loginPage;
    auto makeHtmlControl = [&loginPage, &profiles]() -> platform::HtmlControl * {
        auto *control = new platform::WebEngineHtmlControl(profiles);
        QObject::connect(control, &platform::HtmlControl::DocumentComplete, control, [control, &loginPage] {
            if (control->GetLocationURL() == loginPage) {
                platform::StartupTrace::step("login page complete");
                QApplication::exit(0);
            }
        });
        return control;
    };
    AppServices services = desktop.services(makeHtmlControl, nullptr);
    services.setRequestGates = [&profiles](const platform::RequestGates &gates) { profiles.setGates(gates); };
    CKestrelOnlineBanking3App app(std::move(services));
    // "/a": a start of its own, whatever else runs. The login page's address
    // is known once InitInstance has loaded the site links; it loads later.
    if (!app.InitInstance({QStringLiteral("startup_kestrel"), QStringLiteral("/a")}))
        return 1;
    platform::StartupTrace::step("event loop");
    loginPage = QUrl(app.siteLinks[SiteLinks::LOGIN]).toString(QUrl::FullyEncoded);
    return QApplication::exec();
}
