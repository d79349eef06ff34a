/*
 * Chooses desktop programs for a repair and starts the first one that will run. Each repair that
 * starts something builds an ordered list of candidates from the stored desktop name and hands it
 * to startFirst, along with the text to show if none of them starts. The lists come from static
 * methods that depend only on the desktop name passed in, so their order can be checked without
 * starting a program.
 */
#include "healthcheck/dialog/DesktopRepairs.h"

#include "platform/system/CurrentDesktop.h"
#include "platform/system/Shell.h"
#include "platform/dialogkit/UserMessages.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

namespace {

// The free antivirus product of Debian's own archive, with its graphical
// front end, which the software centres list as an application.
const QString kAntivirusPackage = QStringLiteral("clamtk");

} // namespace

DesktopRepairs::DesktopRepairs(const ResourceTable &resources, platform::Shell &shell,
                               platform::UserMessages &messages, QString currentDesktop)
    : m_resources(resources)
    , m_shell(shell)
    , m_messages(messages)
    , m_desktop(std::move(currentDesktop))
{
}

std::vector<DesktopRepairs::Tool> DesktopRepairs::firewallTools(const QString &currentDesktop)
{
    // GNOME's settings have no firewall page. KDE's settings start even
    // without their firewall page, so they come last, and only on KDE.
    std::vector<Tool> tools = {
        {QStringLiteral("gufw"), {}},
        {QStringLiteral("firewall-config"), {}},
    };
    // On KDE the order is gufw, firewall-config, systemsettings; elsewhere the list ends after the
    // first two.
    if (platform::isKdeDesktop(currentDesktop))
        tools.push_back({QStringLiteral("systemsettings"), {QStringLiteral("kcm_firewall")}});
    return tools;
}

std::vector<DesktopRepairs::Tool> DesktopRepairs::updateTools(const QString &currentDesktop)
{
    std::vector<Tool> tools = {
        {QStringLiteral("gnome-software"), {QStringLiteral("--mode=updates")}},
        {QStringLiteral("plasma-discover"), {QStringLiteral("--mode"), QStringLiteral("update")}},
        {QStringLiteral("update-manager"), {}},
    };
    // On KDE the order becomes plasma-discover, gnome-software, update-manager. The swap works by
    // position, so the two software centres must stay the first two entries.
    if (platform::isKdeDesktop(currentDesktop))
        std::swap(tools[0], tools[1]);
    return tools;
}

std::vector<DesktopRepairs::Tool> DesktopRepairs::antivirusTools(const QString &currentDesktop)
{
    std::vector<Tool> tools = {
        {QStringLiteral("gnome-software"), {QStringLiteral("--search=") + kAntivirusPackage}},
        {QStringLiteral("plasma-discover"), {QStringLiteral("--search"), kAntivirusPackage}},
    };
    // Both entries stay in the list, so a KDE system without plasma-discover still gets
    // gnome-software tried.
    if (platform::isKdeDesktop(currentDesktop))
        std::swap(tools[0], tools[1]);
    return tools;
}

bool DesktopRepairs::startFirst(const std::vector<Tool> &tools, QWidget *owner, const QString &missingText)
{
    // The first successful start ends the search, so one call starts at most one tool, and the box
    // appears only after the whole list has failed.
    for (const Tool &tool : tools) {
        if (m_shell.startProgram(tool.program, tool.arguments))
            return true;
    }
    m_messages.inform(owner, m_resources.string(ids::str::AppTitle), missingText);
    return false;
}

bool DesktopRepairs::openFirewallSettings(QWidget *owner)
{
    return startFirst(firewallTools(m_desktop), owner, m_resources.string(ids::str::FirewallToolMissing));
}

bool DesktopRepairs::openUpdater(QWidget *owner)
{
    return startFirst(updateTools(m_desktop), owner, m_resources.string(ids::str::UpdateToolMissing));
}

// The package name is put into the text's place marker before the search begins, whether or not
// the text is then shown.
bool DesktopRepairs::updateProgram(QWidget *owner, const QString &package)
{
    // The program's package comes with the system's other updates, so the
    // updater that installs those installs it too.
    return startFirst(updateTools(m_desktop), owner,
                      m_resources.string(ids::str::ProgramUpdateToolMissing).arg(package));
}

bool DesktopRepairs::installAntivirus(QWidget *owner)
{
    return startFirst(antivirusTools(m_desktop), owner, m_resources.string(ids::str::AntivirusToolMissing));
}

void DesktopRepairs::explain(QWidget *owner, const QString &advice)
{
    m_messages.inform(owner, m_resources.string(ids::str::AppTitle), advice);
}
