// A working day with the program open, measured by the memory of the whole
// process tree (the program and the engine's processes), as PSS from
// /proc/<pid>/smaps_rollup:
//   1. the login window through N checked navigations (default 5,000), each
//      a new document on the bank, asked for once the one before has loaded;
//   2. page windows opened from the toolbar and closed again, W times
//      (default 300), each closed once its page has loaded.
// Figures are taken at the start, at a tenth and at the end of each phase,
// and once more after the last window is gone; growth is reported per 1,000
// navigations and per 100 windows from the tenth on (the first tenth fills
// the engine's caches).
//
// The bank is the demo site, in a process of its own (run.sh starts it), so
// that the server's memory is not counted.
//
// Usage: bench/workingday/run.sh [navigations] [windows]
#include "app/CKestrelOnlineBanking3App.h"
#include "app/DesktopPlatform.h"
#include "frame/CMainFrame.h"
#include "platform/webengine/EngineProfiles.h"
#include "platform/webengine/EngineStart.h"
#include "platform/webengine/WebEngineHtmlControl.h"
#include "resources/ResourceIds.h"
#include "support/ProcessTree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kTimeoutMs = 60000;

bool waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > kTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        // Outside any event loop, what is deleted later (a closed window)
        // would wait for one to start.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

struct Sample {
    const char *what;
    int done;
    qint64 pssKb;
    double seconds;
};

class WorkingDay {
public:
    explicit WorkingDay(platform::EngineProfiles &profiles)
    {
        auto makeControl = [this, &profiles]() -> platform::HtmlControl * {
            auto *control = new platform::WebEngineHtmlControl(profiles);
            QObject::connect(control, &platform::HtmlControl::DocumentComplete, control, [this] { ++m_completed; });
            m_controls.append(control);
            return control;
        };
        AppServices services = m_desktop.services(makeControl, nullptr);
        services.setRequestGates = [&profiles](const platform::RequestGates &gates) { profiles.setGates(gates); };
        m_app = std::make_unique<CKestrelOnlineBanking3App>(std::move(services));
        if (!m_app->InitInstance({QStringLiteral("working_day"), QStringLiteral("/a")}))
            qFatal("the program did not start");
        m_login = QUrl(m_app->siteLinks[SiteLinks::LOGIN]).toString(QUrl::FullyEncoded);
        if (!waitUntil([this] { return m_completed > 0; }))
            qFatal("the login page did not load (is the demo site running?)");
        m_clock.start();
    }

    void navigate(int count)
    {
        QPointer<platform::HtmlControl> login = m_controls.value(0);
        sample("navigations: start", 0);
        for (int i = 1; i <= count; ++i) {
            const QString address = m_login + QStringLiteral("?n=%1").arg(i);
            const int before = m_completed;
            login->Navigate2(address);
            if (!waitUntil([&] { return m_completed > before && login->GetLocationURL() == address; }))
                qFatal("navigation %d did not complete", i);
            if (i == std::max(count / 10, 1))
                sample("navigations: a tenth", i);
        }
        sample("navigations: end", count);
    }

    void openAndClose(int count)
    {
        QMdiArea *area = m_app->mainFrame()->mdiArea();
        sample("windows: one window", 0);
        for (int i = 1; i <= count; ++i) {
            const int windows = int(area->subWindowList().size());
            const int before = m_completed;
            m_app->mainFrame()->dispatchCommand(ids::cmd::RenewCertificate);
            if (!waitUntil([&] { return area->subWindowList().size() > windows && m_completed > before; }))
                qFatal("window %d did not open", i);
            QPointer<QMdiSubWindow> window = area->subWindowList().constLast();
            window->close();
            if (!waitUntil([&] { return window.isNull(); }))
                qFatal("window %d did not close", i);
            if (i == std::max(count / 10, 1))
                sample("windows: a tenth", i);
        }
        sample("windows: end, all closed", count);
        // What the engine lets go of a moment later (its processes' ends).
        QElapsedTimer settle;
        settle.start();
        waitUntil([&] { return settle.elapsed() > 3000; });
        sample("windows: all closed, settled", count);
    }

    void report() const
    {
        std::printf("%-32s %8s %10s %9s\n", "point", "done", "PSS MiB", "seconds");
        for (const Sample &s : m_samples)
            std::printf("%-32s %8d %10.1f %9.1f\n", s.what, s.done, double(s.pssKb) / 1024, s.seconds);
        const auto growth = [&](size_t from, size_t to, double per) {
            const Sample &a = m_samples[from], &b = m_samples[to];
            return b.done == a.done ? 0.0 : double(b.pssKb - a.pssKb) / 1024 / double(b.done - a.done) * per;
        };
        std::printf("growth per 1,000 navigations after the first tenth: %.2f MiB\n", growth(1, 2, 1000));
        std::printf("growth per 100 windows after the first tenth: %.2f MiB\n", growth(4, 5, 100));
        std::printf("all windows closed against one window: %.3f\n",
                    double(m_samples[6].pssKb) / double(m_samples[3].pssKb));
    }

private:
    void sample(const char *what, int done)
    {
        m_samples.push_back({what, done, treePssKb(QCoreApplication::applicationPid()), double(m_clock.elapsed()) / 1000});
        std::fprintf(stderr, "%s: %d, %.1f MiB (main process %.1f MiB)\n", what, done,
                     double(m_samples.back().pssKb) / 1024, double(pssKbOf(QCoreApplication::applicationPid())) / 1024);
    }

    QString m_login;
    DesktopPlatform m_desktop;
    QList<QPointer<platform::HtmlControl>> m_controls;
    std::unique_ptr<CKestrelOnlineBanking3App> m_app;
    int m_completed = 0;
    QElapsedTimer m_clock;
    std::vector<Sample> m_samples;
};

} // namespace

int main(int argc, char **argv)
{
    platform::EngineStart::prepare();
    QApplication qtApp(argc, argv);
    platform::EngineStart::start();
    platform::EngineProfiles profiles;
    const int navigations = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int windows = argc > 2 ? std::atoi(argv[2]) : 300;
    WorkingDay day(profiles);
    day.navigate(navigations);
    day.openAndClose(windows);
    day.report();
    return 0;
}
