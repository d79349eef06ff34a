/*
 * Tries a fixed list of settings programs through the shell until one starts; the desktop's name
 * only decides the order.
 */
#include "platform/system/ProxySettingsLauncher.h"

#include "platform/system/CurrentDesktop.h"
#include "platform/system/Shell.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace platform {

ProxySettingsLauncher::ProxySettingsLauncher(Shell &shell, QString currentDesktop)
    : m_shell(shell), m_currentDesktop(std::move(currentDesktop))
{
}

bool ProxySettingsLauncher::open()
{
    struct Program {
        QString name;
        QStringList arguments;
    };
    const std::vector<Program> gnome{{QStringLiteral("gnome-control-center"), {QStringLiteral("network")}}};
    const std::vector<Program> kde{{QStringLiteral("systemsettings"), {QStringLiteral("kcm_proxy")}},
                                   {QStringLiteral("kcmshell5"), {QStringLiteral("kcm_proxy")}}};
    const bool kdeFirst = isKdeDesktop(m_currentDesktop);
    std::vector<Program> order = kdeFirst ? kde : gnome;
    const std::vector<Program> &rest = kdeFirst ? gnome : kde;
    // On KDE this gives systemsettings, kcmshell5, gnome-control-center; on any other desktop,
    // gnome-control-center and then the two KDE programs.
    order.insert(order.end(), rest.begin(), rest.end());
    for (const Program &program : order) {
        // The shell doesn't wait for the program, so true means it was started, not that its proxy
        // page was shown.
        if (m_shell.startProgram(program.name, program.arguments))
            return true;
    }
    return false;
}

} // namespace platform
