#pragma once

#include <QString>

// One row of the release table (releases.xml): the web engine that a release
// of a distribution gives with its own packages.
struct ReleaseEngine {
    QString distribution;   // as os-release's ID names it: "debian"
    QString version;        // as its VERSION_ID: "12"
    QString codename;       // as its VERSION_CODENAME: "bookworm"; may be empty
    QString name;           // as the customer reads it: "Debian 12"
    QString engine;         // "Qt WebEngine 6.4"
    int chromium = 0;       // the major version of the Chromium it is built on
};
