// What the login window's check costs a navigation. A chain of 50 same-site
// navigations, each asked for once the page before has loaded, runs
//   - in the login window, in front: every navigation is checked against the
//     whitelist, after the session proxy is read;
//   - in another page window, in front: not checked (the proxy is still
//     read, as before every navigation);
//   - in the engine's control alone, outside any page window: nothing is
//     asked at all.
// The time reported is per navigation (the chain's wall time over 50); the
// counter "step_us" is the time per navigation spent in the program's
// before-navigate step itself.
//
// What the family's request check costs: a page that embeds 100 images
// (each its own request) is loaded in the login window, where every request
// is checked, and in another page window, where none is; the time reported
// is the page's load over 100, so the difference of the two is the added
// cost per request.
#include "app/CKestrelOnlineBanking3App.h"
#include "app/DesktopPlatform.h"
#include "frame/CMainFrame.h"
#include "platform/webengine/EngineProfiles.h"
#include "platform/webengine/EngineStart.h"
#include "platform/webengine/WebEngineHtmlControl.h"
#include "support/RecordingHttpServer.h"
#include "support/TestSite.h"

#include <QApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kChain = 50;
using Clock = std::chrono::steady_clock;

const QByteArray kBankPage =
    "<html><head><meta charset=\"utf-8\"><title>Bank page</title></head><body>bank</body></html>";

struct StepClock {
    Clock::time_point started;
    Clock::duration spent{};
};

// The program on a bank of its own, started once for every benchmark.
class Bank {
public:
    Bank()
    {
        if (!m_server.listen())
            qFatal("no port for the bank");
        m_server.setFallback(kBankPage);
        m_resources = resourcesForSite(m_server, {patternFor(m_server)});
        auto makeControl = [this]() -> platform::HtmlControl * {
            auto *control = new platform::WebEngineHtmlControl(m_profiles);
            watch(control);
            m_controls.append(control);
            return control;
        };
        AppServices services(m_desktop.settings, m_desktop.windowFinder, m_desktop.internetSettings, m_desktop.shell,
                             m_desktop.messages, m_desktop.launcher, m_desktop.locations,
                             m_desktop.healthProbes.probes(), CSafeToolDlg::timerPauses(), *m_resources, makeControl,
                             nullptr, nullptr);
        services.setRequestGates = [this](const platform::RequestGates &gates) { m_profiles.setGates(gates); };
        m_app = std::make_unique<CKestrelOnlineBanking3App>(std::move(services));
        if (!m_app->InitInstance({QStringLiteral("navigation_bench"), QStringLiteral("/a")}))
            qFatal("the program did not start");
        m_app->OpenPage(QStringLiteral("Kestrel网站"), SiteLinks::ZIRIVAR);
        m_alone = std::make_unique<platform::WebEngineHtmlControl>(m_profiles);
        watch(m_alone.get());
        m_alone->resize(1000, 700);
        m_alone->show();
        // The step's end is taken after the views' own handlers, which were
        // connected when the views were made.
        for (platform::WebEngineHtmlControl *control : {login(), other(), alone()})
            QObject::connect(control, &platform::HtmlControl::BeforeNavigate2, control,
                             [this](const QString &, bool &) { m_step.spent += Clock::now() - m_step.started; });
    }

    platform::WebEngineHtmlControl *login() const { return m_controls.value(0); }
    platform::WebEngineHtmlControl *other() const { return m_controls.value(1); }
    platform::WebEngineHtmlControl *alone() const { return m_alone.get(); }

    void bringToFront(platform::WebEngineHtmlControl *control)
    {
        for (QMdiSubWindow *window : m_app->mainFrame()->mdiArea()->subWindowList())
            if (window->isAncestorOf(control))
                m_app->mainFrame()->mdiArea()->setActiveSubWindow(window);
    }

    // Runs one chain in `control`: each page of it asked for once the one
    // before has loaded. Answers its wall time and the time spent in the
    // before-navigate step.
    std::pair<Clock::duration, Clock::duration> runChain(platform::WebEngineHtmlControl *control)
    {
        const QString prefix = QStringLiteral("/chain/%1/").arg(++m_chains);
        const auto address = [&](int n) {
            return m_server.url(prefix + QString::number(n)).toString(QUrl::FullyEncoded);
        };
        int shown = 0;
        QEventLoop loop;
        QObject::connect(control, &platform::HtmlControl::DocumentComplete, &loop, [&] {
            if (control->GetLocationURL() != address(shown + 1))
                return;
            if (++shown == kChain)
                loop.quit();
            else
                control->Navigate2(address(shown + 1));
        });
        QTimer::singleShot(60000, &loop, [&] {
            qFatal("the chain did not end: %s", qPrintable(control->GetLocationURL()));
        });
        m_step.spent = {};
        const auto started = Clock::now();
        control->Navigate2(address(1));
        loop.exec();
        return {Clock::now() - started, m_step.spent};
    }

    // Loads a page of `kImages` images into `control` and answers the time to
    // its load's end (every image asked for and answered).
    Clock::duration loadImages(platform::WebEngineHtmlControl *control)
    {
        const QString path = QStringLiteral("/images/%1.html").arg(++m_chains);
        QString body;
        for (int i = 0; i < kImages; ++i)
            body += QStringLiteral("<img src=\"/img/%1/%2.gif\" width=1 height=1>").arg(m_chains).arg(i);
        m_server.page(path, htmlPage(QStringLiteral("images"), body));
        const QString address = m_server.url(path).toString(QUrl::FullyEncoded);
        QEventLoop loop;
        QObject::connect(control, &platform::HtmlControl::DocumentComplete, &loop, [&] {
            if (control->GetLocationURL() == address)
                loop.quit();
        });
        QTimer::singleShot(60000, &loop, [&] { qFatal("the images did not load"); });
        const auto started = Clock::now();
        control->Navigate2(address);
        loop.exec();
        return Clock::now() - started;
    }

    static constexpr int kImages = 100;

private:
    void watch(platform::WebEngineHtmlControl *control)
    {
        QObject::connect(control, &platform::HtmlControl::BeforeNavigate2, control,
                         [this](const QString &, bool &) { m_step.started = Clock::now(); });
    }

    RecordingHttpServer m_server;
    std::unique_ptr<ResourceTable> m_resources;
    DesktopPlatform m_desktop;
    platform::EngineProfiles m_profiles;   // made before the controls, gone after them
    QList<platform::WebEngineHtmlControl *> m_controls;
    std::unique_ptr<CKestrelOnlineBanking3App> m_app;
    std::unique_ptr<platform::WebEngineHtmlControl> m_alone;
    StepClock m_step;
    int m_chains = 0;
};

// Made at the first benchmark, gone before the application object.
std::unique_ptr<Bank> theBank;

Bank &bank()
{
    if (!theBank)
        theBank = std::make_unique<Bank>();
    return *theBank;
}

void runChains(benchmark::State &state, platform::WebEngineHtmlControl *control)
{
    Clock::duration steps{};
    for (auto _ : state) {
        const auto [wall, step] = bank().runChain(control);
        state.SetIterationTime(std::chrono::duration<double>(wall).count() / kChain);
        steps += step;
    }
    state.counters["step_us"] = benchmark::Counter(
        std::chrono::duration<double, std::micro>(steps).count() / double(state.iterations() * kChain));
}

void CheckedInTheLoginWindow(benchmark::State &state)
{
    bank().bringToFront(bank().login());
    runChains(state, bank().login());
}

void UncheckedInAnotherWindow(benchmark::State &state)
{
    bank().bringToFront(bank().other());
    runChains(state, bank().other());
}

void EngineControlAlone(benchmark::State &state)
{
    runChains(state, bank().alone());
}

void runImagePages(benchmark::State &state, platform::WebEngineHtmlControl *control)
{
    for (auto _ : state) {
        const Clock::duration wall = bank().loadImages(control);
        state.SetIterationTime(std::chrono::duration<double>(wall).count() / Bank::kImages);
    }
}

void RequestsCheckedInTheLoginWindow(benchmark::State &state)
{
    bank().bringToFront(bank().login());
    runImagePages(state, bank().login());
}

void RequestsUncheckedInAnotherWindow(benchmark::State &state)
{
    bank().bringToFront(bank().other());
    runImagePages(state, bank().other());
}

BENCHMARK(CheckedInTheLoginWindow)->UseManualTime()->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(UncheckedInAnotherWindow)->UseManualTime()->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineControlAlone)->UseManualTime()->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(RequestsCheckedInTheLoginWindow)->UseManualTime()->Iterations(10)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(RequestsUncheckedInAnotherWindow)->UseManualTime()->Iterations(10)->Repetitions(5)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    platform::EngineStart::prepare();
    QApplication app(argc, argv);
    platform::EngineStart::start();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theBank.reset();
    return 0;
}
