/*
 * Builds the desktop services as members and gathers them into one AppServices, adding the
 * built-in resource table and the caller's two callbacks. The command runner is not handed on
 * itself; it serves the internet settings. Whether refusals are logged is read from the
 * environment when services() runs, so changing the variable later does not affect a bundle
 * already made.
 */
#pragma once
// The platform services the program runs on: the desktop's own, as the
// program and its start-up benchmark pick them.

#include "app/CKestrelOnlineBanking3App.h"
#include "browser/RefusalLog.h"
#include "healthcheck/probes/LinuxHealthProbes.h"
#include "network/TlsKeyVerifier.h"
#include "platform/system/DesktopInternetSettings.h"
#include "platform/system/DesktopShell.h"
#include "platform/system/LocalSocketWindowFinder.h"
#include "platform/system/ProcessCommandRunner.h"
#include "platform/system/ProgramLauncher.h"
#include "platform/system/ProgramLocations.h"
#include "platform/htmlcontrol/EngineEnvironment.h"
#include "platform/system/QSettingsStore.h"
#include "platform/dialogkit/UserMessages.h"
#include "resources/ResourceTable.h"

#include <cstdio>

struct DesktopPlatform {
    AppServices services(AppServices::HtmlControlFactory makeHtmlControl, AppServices::Announce announceInstance)
    {
        AppServices made(settings, windowFinder, internetSettings, shell, messages, launcher, locations,
                         healthProbes.probes(), CSafeToolDlg::timerPauses(), ResourceTable::builtIn(),
                         std::move(makeHtmlControl), std::move(announceInstance), refusalLog());
        // A factory, so each call makes a new verifier that the caller owns.
        made.makeHostVerifier = [] { return std::make_unique<network::TlsKeyVerifier>(); };
        made.pagesRunInSandbox = platform::pagesRunInSandbox();
        return made;
    }

    // KESTREL_LOG_REFUSALS asks for the refusal log on the standard error.
    static AppServices::LineWriter refusalLog()
    {
        // Without the request the result is an empty writer, not one that discards its lines.
        if (!refusallog::requested(qgetenv("KESTREL_LOG_REFUSALS")))
            return {};
        return [](const QString &line) {
            std::fprintf(stderr, "%s\n", line.toUtf8().constData());
            std::fflush(stderr);
        };
    }

    platform::QSettingsStore settings;
    platform::LocalSocketWindowFinder windowFinder;
    platform::ProcessCommandRunner commandRunner;
    // Must stay below commandRunner: members are initialised in declaration order, and this one
    // takes the runner at construction.
    platform::DesktopInternetSettings internetSettings{commandRunner};
    platform::DesktopShell shell;
    platform::DesktopUserMessages messages;
    platform::DesktopProgramLauncher launcher;
    platform::SystemProgramLocations locations;
    LinuxHealthProbes healthProbes;
};
