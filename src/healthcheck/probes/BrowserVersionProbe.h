#pragma once

#include <QString>

#include <optional>

// The web engine that shows the bank's pages: its version, and the installed
// package it came with, which the system's updates keep current.
class BrowserVersionProbe {
public:
    struct Package {
        QString name;     // as the package manager names it, may carry ":arch"
        QString source;   // its source package; the name when none is recorded
    };

    virtual ~BrowserVersionProbe();

    // The version text; empty when the version is there but unreadable;
    // nothing when there is no engine to ask (the caller then keeps what it
    // read before).
    virtual std::optional<QString> readVersion() = 0;

    // Nothing when the engine did not come from an installed package (for
    // example a build of its own), so the system's updates do not cover it.
    virtual std::optional<Package> enginePackage() = 0;
};
