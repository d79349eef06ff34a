#pragma once
// The platform services the program runs on: the desktop's own, as the
// program and its start-up benchmark pick them.

#include "app/CKestrelOnlineBanking3App.h"
#include "browser/RefusalLog.h"
#include "healthcheck/LinuxHealthProbes.h"
#include "network/TlsKeyVerifier.h"
#include "platform/DesktopInternetSettings.h"
#include "platform/DesktopShell.h"
#include "platform/LocalSocketWindowFinder.h"
#include "platform/ProcessCommandRunner.h"
#include "platform/ProgramLauncher.h"
#include "platform/ProgramLocations.h"
#include "platform/EngineEnvironment.h"
#include "platform/QSettingsStore.h"
#include "platform/UserMessages.h"
#include "resources/ResourceTable.h"

#include <cstdio>

struct DesktopPlatform {
    AppServices services(AppServices::HtmlControlFactory makeHtmlControl, AppServices::Announce announceInstance)
    {
        AppServices made(settings, windowFinder, internetSettings, shell, messages, launcher, locations,
                         healthProbes.probes(), CSafeToolDlg::timerPauses(), ResourceTable::builtIn(),
                         std::move(makeHtmlControl), std::move(announceInstance), refusalLog());
        made.makeHostVerifier = [] { return std::make_unique<network::TlsKeyVerifier>(); };
        made.pagesRunInSandbox = platform::pagesRunInSandbox();
        return made;
    }

    // KESTREL_LOG_REFUSALS asks for the refusal log on the standard error.
    static AppServices::LineWriter refusalLog()
    {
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
    platform::DesktopInternetSettings internetSettings{commandRunner};
    platform::DesktopShell shell;
    platform::DesktopUserMessages messages;
    platform::DesktopProgramLauncher launcher;
    platform::SystemProgramLocations locations;
    LinuxHealthProbes healthProbes;
};
