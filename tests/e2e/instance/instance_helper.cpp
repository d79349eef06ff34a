// Starts the way the program does as far as the instance channel goes: it
// first looks for a running instance showing its own title (KESTREL_HELPER_TITLE)
// and, if there is one, raises it, prints "routed" and ends; otherwise it
// announces itself, prints "ready" once it can be found, and "raised" each
// time it is brought forward.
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

    const QString title = qEnvironmentVariable("KESTREL_HELPER_TITLE");
    platform::LocalSocketWindowFinder finder;
    if (const auto running = finder.findWindow(title)) {
        finder.switchToThisWindow(*running);
        say("routed");
        return 0;
    }

    QWidget window;
    window.setWindowTitle(title);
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
