// Starts like the program does as far as instances go. The window title comes
// from KESTREL_HELPER_TITLE so the command line is exactly what the program
// would see. Prints "routed" when it handed over and exits, otherwise "ready"
// once it can be found, and "raised" each time it is brought forward.
#include "routing/InstanceRouting.h"
#include "platform/InstanceServer.h"
#include "platform/LocalSocketWindowFinder.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace {

void say(const char *line)
{
    std::puts(line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    platform::LocalSocketWindowFinder finder;
    if (routeToRunningInstance(finder, QCoreApplication::arguments())) {
        say("routed");
        return 0;
    }

    QWidget window;
    window.setWindowTitle(qEnvironmentVariable("KESTREL_HELPER_TITLE"));
    window.show();
    auto *server = new platform::InstanceServer(&window);
    if (!server->isListening()) {
        say("not listening");
        return 1;
    }
    QObject::connect(server, &platform::InstanceServer::broughtForward, &window, [] { say("raised"); });
    say("ready");
    return app.exec();
}
