#pragma once

#include "healthcheck/probes/CFireWall.h"

#include <QByteArray>
#include <QString>

namespace platform {
class CommandRunner;
}

// The firewall of a Linux system is on when any of its usual managers says
// so: ufw enabled in its configuration, firewalld running, or (where this
// user may read them) nftables or iptables rules that filter incoming
// traffic. When none of them can be asked, the state is unknown and a
// diagnostic line goes to the standard output.
class LinuxFireWall : public CFireWall {
public:
    // Files are read under `root` ("/" on a real system); commands go through
    // `commands`, which must outlive the probe.
    LinuxFireWall(platform::CommandRunner &commands, QString root = QStringLiteral("/"));

    State state() override;

    // Rule parsers, public for tests.
    static bool ufwEnabled(const QByteArray &ufwConf);
    static bool nftFiltersInput(const QByteArray &ruleset);
    static bool iptablesFiltersInput(const QByteArray &rules);

private:
    platform::CommandRunner &m_commands;
    QString m_root;
};
