#include "routing/InstanceRouting.h"

#include "platform/system/WindowFinder.h"

bool skipsRouting(const QStringList &arguments)
{
    // Searched as one line, the way the switch has always been found: it may
    // start a longer argument ("/abc") or sit inside one ("--x=/a").
    return arguments.mid(1).join(u' ').contains(u"/a", Qt::CaseSensitive);
}

bool routeToRunningInstance(platform::WindowFinder &finder, const QStringList &titles,
                            const QStringList &arguments)
{
    if (skipsRouting(arguments))
        return false;
    for (const QString &title : titles) {
        if (const auto window = finder.findWindow(title)) {
            finder.switchToThisWindow(*window);
            return true;
        }
    }
    return false;
}
