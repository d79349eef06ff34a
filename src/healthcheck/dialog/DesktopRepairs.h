#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;
class ResourceTable;
namespace platform {
class Shell;
class UserMessages;
}

// The health check's repairs on a Linux desktop: each starts the first of
// the desktop's own tools for the job that is installed, and where none is,
// tells the user in a message box what to do instead (which command to run,
// which product to install).
class DesktopRepairs {
public:
    struct Tool {
        QString program;
        QStringList arguments;
    };

    // Everything is borrowed and must outlive the repairs. `currentDesktop`
    // is a value of XDG_CURRENT_DESKTOP; KDE's own tools come first there.
    DesktopRepairs(const ResourceTable &resources, platform::Shell &shell, platform::UserMessages &messages,
                   QString currentDesktop);

    // Each returns true when a tool started; `owner` owns the message box.
    bool openFirewallSettings(QWidget *owner);
    bool openUpdater(QWidget *owner);
    // The same updater for the program's own package; where none starts,
    // the box names the command that updates `package`.
    bool updateProgram(QWidget *owner, const QString &package);
    bool installAntivirus(QWidget *owner);
    // Where there is nothing to start (the added roots), says the row's
    // advice in a box of the program's.
    void explain(QWidget *owner, const QString &advice);

    // The tools tried, in order.
    static std::vector<Tool> firewallTools(const QString &currentDesktop);
    static std::vector<Tool> updateTools(const QString &currentDesktop);
    static std::vector<Tool> antivirusTools(const QString &currentDesktop);

private:
    bool startFirst(const std::vector<Tool> &tools, QWidget *owner, const QString &missingText);

    const ResourceTable &m_resources;
    platform::Shell &m_shell;
    platform::UserMessages &m_messages;
    QString m_desktop;
};
