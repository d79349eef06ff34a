#pragma once

#include <QString>

namespace platform {

class Shell;

// Opens the desktop's own proxy settings, where the user changes the proxy
// the browser follows: GNOME's network settings or KDE's proxy settings,
// whichever is installed, the running desktop's first. The caller tells the
// user where the proxy comes from when none can be started.
class ProxySettingsLauncher {
public:
    // `currentDesktop` is the value of XDG_CURRENT_DESKTOP ("GNOME", "KDE", ...).
    ProxySettingsLauncher(Shell &shell, QString currentDesktop);

    // False when no settings program could be started.
    bool open();

private:
    Shell &m_shell;
    QString m_currentDesktop;
};

} // namespace platform
