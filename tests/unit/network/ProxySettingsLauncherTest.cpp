// The network-settings command opens the desktop's own proxy settings.
#include "platform/system/ProxySettingsLauncher.h"
#include "platform/testing/RecordingShell.h"

#include <gtest/gtest.h>

namespace {

struct LaunchCase {
    const char *name;
    QString desktop;
    QStringList installed;
    QString expectedProgram;   // empty: nothing started
};

TEST(ProxySettingsLauncher, StartsTheRunningDesktopsSettingsFirstAndSaysWhenNoneStarted)
{
    const std::vector<LaunchCase> cases{
        {"GNOME", QStringLiteral("GNOME"), {QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings")},
         QStringLiteral("gnome-control-center network")},
        {"KDE", QStringLiteral("KDE"), {QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings")},
         QStringLiteral("systemsettings kcm_proxy")},
        {"KDE with the older module shell", QStringLiteral("KDE"), {QStringLiteral("kcmshell5")},
         QStringLiteral("kcmshell5 kcm_proxy")},
        {"another desktop with KDE's settings only", QStringLiteral("XFCE"), {QStringLiteral("systemsettings")},
         QStringLiteral("systemsettings kcm_proxy")},
        {"none installed", QStringLiteral("GNOME"), {}, QString()},
    };
    for (const LaunchCase &c : cases) {
        platform::RecordingShell shell;
        for (const QString &program : c.installed)
            shell.installedPrograms.insert(program);
        const bool started = platform::ProxySettingsLauncher(shell, c.desktop).open();
        EXPECT_EQ(started, !c.expectedProgram.isEmpty()) << c.name;
        if (c.expectedProgram.isEmpty()) {
            EXPECT_TRUE(shell.startedPrograms.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(shell.startedPrograms.size(), 1u) << c.name;
        EXPECT_EQ((QStringList{shell.startedPrograms[0].program} + shell.startedPrograms[0].arguments).join(u' '),
                  c.expectedProgram)
            << c.name;
    }
}

} // namespace
