#pragma once
// Every platform service the application needs, as test doubles, so that a
// test builds the real application without touching the user's desktop.

#include "app/CKestrelOnlineBanking3App.h"
#include "platform/testing/FakeInternetSettings.h"
#include "platform/testing/FakeProgramLauncher.h"
#include "platform/testing/FakeProgramLocations.h"
#include "platform/testing/FakeWindowFinder.h"
#include "platform/testing/MemorySettingsStore.h"
#include "platform/testing/RecordingShell.h"
#include "platform/testing/RecordingUserMessages.h"
#include "widget/healthcheck/FakeProbes.h"

#include <QTemporaryDir>
#include <QTimer>

struct AppDoubles {
    AppDoubles()
    {
        // The notes file goes to a folder of the test's own.
        locations.executableDir = programDir.path();
        locations.userDataDir = programDir.path();
    }

    AppServices services(const ResourceTable &resources, AppServices::HtmlControlFactory makeHtmlControl)
    {
        return AppServices(settings, finder, internetSettings, shell, messages, launcher, locations,
                           probes.probes(), immediatePauses(), resources, std::move(makeHtmlControl),
                           /*announceInstance=*/nullptr, /*logRefusal=*/nullptr);
    }

    // The health check's pauses end at the next turn of the event loop.
    static CSafeToolDlg::PauseFunction immediatePauses()
    {
        return [](int, QObject *context, std::function<void()> then) {
            QTimer::singleShot(0, context, std::move(then));
        };
    }

    QTemporaryDir programDir;
    platform::MemorySettingsStore settings;
    platform::FakeWindowFinder finder;
    platform::FakeInternetSettings internetSettings;
    platform::RecordingShell shell;
    platform::RecordingUserMessages messages;
    platform::FakeProgramLauncher launcher;
    platform::FakeProgramLocations locations;
    FakeProbes probes;
};
