// Starts the way the program does as far as the instance channel goes: it
// takes its turn among simultaneous starts (the start lock), hands over to a running instance by the program's own routing rule and
// page table and, if it did, prints "routed" and ends; otherwise it shows a
// window titled KESTREL_HELPER_TITLE, announces itself, prints "ready" once it
// can be found, and "raised" each time it is brought forward.
#include "core/PageCatalog.h"
#include "platform/system/InstanceServer.h"
#include "platform/system/LocalSocketWindowFinder.h"
#include "platform/system/StartLock.h"
#include "resources/ResourceTable.h"
#include "routing/InstanceRouting.h"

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

    const QString title = qEnvironmentVariable("KESTREL_HELPER_TITLE");
    platform::LocalSocketWindowFinder finder;
    const QStringList titles = PageCatalog(ResourceTable::builtIn()).routingTitles();
    platform::StartLock startLock;
    if (!skipsRouting(QCoreApplication::arguments()))
        startLock.acquire(10000);
    if (routeToRunningInstance(finder, titles, QCoreApplication::arguments())) {
        say("routed");
        return 0;
    }

    QWidget window;
    window.setWindowTitle(title);
    window.show();
    auto *server = new platform::InstanceServer(&window);
    startLock.release();
    if (!server->isListening()) {
        say("not listening");
        return 1;
    }
    QObject::connect(server, &platform::InstanceServer::broughtForward, &window, [] { say("raised"); });
    say("ready");
    return app.exec();
}
