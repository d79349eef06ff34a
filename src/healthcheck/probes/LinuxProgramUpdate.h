#pragma once

#include "healthcheck/probes/ProgramUpdateProbe.h"

#include <QByteArray>

namespace platform {
class CommandRunner;
}

// Asks apt for the program's package: "apt-cache policy <package>" names the
// installed version and apt's candidate, read from the local package lists
// and dpkg's database only (no download, no lock, no root).
class LinuxProgramUpdate : public ProgramUpdateProbe {
public:
    // `commands` runs apt-cache and must outlive the probe.
    explicit LinuxProgramUpdate(platform::CommandRunner &commands);

    Found check(const QString &package) override;

    // What the output of "apt-cache policy" in the C locale says of the first
    // package it lists. Empty output is apt's answer for a package it does
    // not know at all: not installed.
    static Found parsePolicy(const QByteArray &output);
    // Whether `name` may be a Debian package name; nothing else is asked for,
    // so no name can pass for one of apt-cache's options.
    static bool isPackageName(const QString &name);

private:
    platform::CommandRunner &m_commands;
};
