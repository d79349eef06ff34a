#pragma once

#include <QStringList>

#include <vector>

// The antivirus products this program knows how to find on Linux.
struct KnownAntivirus {
    QString displayName;
    QString vendor;
    QString updateTool;
    QStringList packages;        // Debian packages that install it
    QStringList installPaths;    // its own installation directories, relative to the root

    static const std::vector<KnownAntivirus> &all();
};
