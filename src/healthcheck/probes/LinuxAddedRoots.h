#pragma once

#include "healthcheck/probes/AddedRootsProbe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {
class CommandRunner;
}

// The roots added on a Linux system. The user's own: the NSS database the
// HTML engine trusts besides the built-in roots ($HOME/.pki/nssdb), listed by
// certutil; those whose trust for servers (the first field) carries "C"
// count. The machine's: certificates under /usr/local/share/ca-certificates,
// and links in /etc/ssl/certs that lead outside /usr/share/ca-certificates
// (the distribution's), except the bundle.
class LinuxAddedRoots : public AddedRootsProbe {
public:
    // The user's store is looked for under `home`, the machine's under `root`
    // ("/" on a real system); certutil runs through `commands`, which must
    // outlive the probe.
    LinuxAddedRoots(platform::CommandRunner &commands, QString home, QString root = QStringLiteral("/"));

    Found find() override;

    // The nicknames of a "certutil -L" listing trusted as authorities for
    // servers.
    static QStringList trustedServerAuthorities(const QByteArray &listing);
    // The machine's additions under `root`, as paths of the system it holds,
    // each certificate once, sorted.
    static QStringList machineAdditions(const QString &root);

private:
    void readUserStore(Found &found);

    platform::CommandRunner &m_commands;
    QString m_home;
    QString m_root;
};
