#pragma once

#include <QStringList>

namespace platform {
class WindowFinder;
}

// Hands a second start over to an instance that is already running. A running
// instance is recognised by its main window's title, which names the active
// page; only the titles of the page table's routing list count, in its order
// (PageCatalog::routingTitles).

// "/a" anywhere after the program path lets a further instance start.
// The arguments are those of QCoreApplication::arguments(), program first.
bool skipsRouting(const QStringList &arguments);

// Unless skipped, brings forward the window with the first of `titles` that
// some running instance shows, and returns true: this start then ends with
// nothing shown. False when no instance was found.
bool routeToRunningInstance(platform::WindowFinder &finder, const QStringList &titles,
                            const QStringList &arguments);
