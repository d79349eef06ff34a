/*
 * Checks that DesktopRepairs picks the program to start from what is installed and which desktop
 * runs, and otherwise falls back to a message box holding a shell command. The recording shell
 * plays the installed programs and remembers what was started, while the recording messages keep
 * each box for the checks. A test fills the shell first, builds the repairs over both recorders,
 * calls one repair and then reads the recorders back. The last test takes the real shell instead
 * and points PATH at an empty folder for the length of the call.
 */
#include "healthcheck/dialog/DesktopRepairs.h"
#include "platform/system/DesktopShell.h"
#include "platform/testing/RecordingShell.h"
#include "platform/testing/RecordingUserMessages.h"
#include "resources/ResourceTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Repair = bool (DesktopRepairs::*)(QWidget *);

} // namespace

// Each repair starts the first of the desktop's tools that is installed, or
// says in a box captioned like every other box of the program what to do.
TEST(RepairsTest, FirstInstalledToolStartsOtherwiseTheUserIsToldWhatToDo)
{
    // Rows that share tools but differ in desktop pin down the choice: with gnome-software and
    // plasma-discover both installed, "ubuntu:GNOME" gives gnome-software and "KDE" gives
    // plasma-discover. The desktop name may be a colon-separated list, so GNOME has to be
    // recognised inside it. messageContains is read only in rows where program is null.
    const struct {
        const char *name;
        Repair repair;
        const char *desktop;
        QStringList installed;
        const char *program;         // nullptr: nothing starts
        QStringList arguments;
        const char *messageContains;
    } cases[] = {
        {"firewall: gufw first", &DesktopRepairs::openFirewallSettings, "GNOME",
         {QStringLiteral("gufw"), QStringLiteral("firewall-config")}, "gufw", {}, nullptr},
        {"firewall: firewall-config", &DesktopRepairs::openFirewallSettings, "GNOME",
         {QStringLiteral("firewall-config"), QStringLiteral("systemsettings")}, "firewall-config", {}, nullptr},
        {"firewall: KDE's page on KDE", &DesktopRepairs::openFirewallSettings, "KDE",
         {QStringLiteral("systemsettings")}, "systemsettings", {QStringLiteral("kcm_firewall")}, nullptr},
        {"firewall: GNOME settings have no firewall page", &DesktopRepairs::openFirewallSettings, "GNOME",
         {QStringLiteral("systemsettings"), QStringLiteral("gnome-control-center")}, nullptr, {}, "sudo ufw enable"},
        {"updates: GNOME Software", &DesktopRepairs::openUpdater, "ubuntu:GNOME",
         {QStringLiteral("gnome-software"), QStringLiteral("plasma-discover")}, "gnome-software",
         {QStringLiteral("--mode=updates")}, nullptr},
        {"updates: Discover first on KDE", &DesktopRepairs::openUpdater, "KDE",
         {QStringLiteral("gnome-software"), QStringLiteral("plasma-discover")}, "plasma-discover",
         {QStringLiteral("--mode"), QStringLiteral("update")}, nullptr},
        {"updates: update-manager", &DesktopRepairs::openUpdater, "XFCE", {QStringLiteral("update-manager")},
         "update-manager", {}, nullptr},
        {"updates: none", &DesktopRepairs::openUpdater, "XFCE", {}, nullptr, {}, "sudo apt update && sudo apt upgrade"},
        {"antivirus: software centre", &DesktopRepairs::installAntivirus, "GNOME", {QStringLiteral("gnome-software")},
         "gnome-software", {QStringLiteral("--search=clamtk")}, nullptr},
        {"antivirus: none", &DesktopRepairs::installAntivirus, "GNOME", {}, nullptr, {}, "sudo apt install clamav clamtk"},
    };
    for (const auto &c : cases) {
        // Fresh recorders for each row keep the counts below at one and stop the tools of an
        // earlier row from counting as installed.
        platform::RecordingShell shell;
        platform::RecordingUserMessages messages;
        shell.installedPrograms = QSet<QString>(c.installed.begin(), c.installed.end());
        DesktopRepairs repairs(ResourceTable::builtIn(), shell, messages, QString::fromLatin1(c.desktop));
        // The call goes through a pointer to member, so one loop drives three different repairs;
        // they have to work with a null parent widget.
        const bool started = (repairs.*c.repair)(nullptr);
        // The result tells whether a program started, so a repair that shows its box instead
        // returns false.
        EXPECT_EQ(started, c.program != nullptr) << c.name;
        if (c.program) {
            // ASSERT rather than EXPECT, because the next lines index element 0. A failure here
            // ends the whole test, including the rows still to come.
            ASSERT_EQ(shell.startedPrograms.size(), 1u) << c.name;
            EXPECT_EQ(shell.startedPrograms[0].program, QString::fromLatin1(c.program)) << c.name;
            EXPECT_EQ(shell.startedPrograms[0].arguments, c.arguments) << c.name;
            EXPECT_TRUE(messages.messages().empty()) << c.name;
        } else {
            ASSERT_EQ(messages.messages().size(), 1u) << c.name;
            EXPECT_EQ(messages.messages()[0].caption, QStringLiteral("Kestrelview")) << c.name;
            // Only the command is looked for, which leaves the sentence around it free to change.
            EXPECT_TRUE(messages.messages()[0].text.contains(QString::fromUtf8(c.messageContains)))
                << c.name << ": " << messages.messages()[0].text.toStdString();
        }
    }
}

// The program's own update goes through the same updater; without one, the
// box names the command that updates just the program's package.
TEST(RepairsTest, ProgramUpdateStartsTheUpdaterOrNamesTheCommandForItsPackage)
{
    for (const bool updaterInstalled : {true, false}) {
        platform::RecordingShell shell;
        platform::RecordingUserMessages messages;
        if (updaterInstalled)
            shell.installedPrograms = {QStringLiteral("plasma-discover")};
        DesktopRepairs repairs(ResourceTable::builtIn(), shell, messages, QStringLiteral("KDE"));
        // The package name shows only in the fallback: a started updater gets the same arguments
        // as openUpdater gives it on KDE, while the box ends its command with the name.
        EXPECT_EQ(repairs.updateProgram(nullptr, QStringLiteral("kestrelview")), updaterInstalled);
        if (updaterInstalled) {
            ASSERT_EQ(shell.startedPrograms.size(), 1u);
            EXPECT_EQ(shell.startedPrograms[0].program, QStringLiteral("plasma-discover"));
            EXPECT_EQ(shell.startedPrograms[0].arguments, (QStringList{QStringLiteral("--mode"), QStringLiteral("update")}));
            EXPECT_TRUE(messages.messages().empty());
        } else {
            ASSERT_EQ(messages.messages().size(), 1u);
            EXPECT_EQ(messages.messages()[0].caption, QStringLiteral("Kestrelview"));
            EXPECT_TRUE(messages.messages()[0].text.contains(
                QStringLiteral("sudo apt-get update && sudo apt-get install --only-upgrade kestrelview")))
                << messages.messages()[0].text.toStdString();
        }
    }
}

// The desktop's real shell, with none of the tools on the search path.
TEST(RepairsTest, RealShellWithoutTheToolsSaysWhatToDo)
{
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    // The folder is empty, so a lookup along PATH finds none of the tools, whatever the machine
    // running the test has installed.
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    platform::DesktopShell shell;
    platform::RecordingUserMessages messages;
    DesktopRepairs repairs(ResourceTable::builtIn(), shell, messages, QStringLiteral("KDE"));
    const bool started = repairs.openFirewallSettings(nullptr);
    // PATH is put back before the first check, since a failing ASSERT returns at once and would
    // leave later tests in this process with the empty search path.
    qputenv("PATH", path);
    EXPECT_FALSE(started);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("sudo ufw enable")));
}
