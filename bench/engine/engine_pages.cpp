// The engine side of bench/engine: one process, started by engine_bench,
// with the engine as the program starts it (its switches, its default
// profile's settings). It prints one line per measurement on standard
// output, for engine_bench to read.
//
//   engine_pages pages [--with-jit] <warm-up address> <address>...
//     Loads the warm-up page (a page of the same server, so that the page's
//     process is running and the server known), then each address in turn,
//     in one window of the default profile. For each:
//       page <address> wasm <typeof WebAssembly> finished=<ms> done=<ms> [script=<ms> <phase>=<ms>...]
//     finished: from the load's call to the engine's load finished; done:
//     the page's own mark (window.benchDone, else the load event's end),
//     from the start of its navigation; script and the phases: the page's
//     own measures of its script (window.benchScriptMs, window.benchPhases),
//     where it has them.
//     --with-jit takes the script compiler's switch out of the program's
//     engine switches, for the reference contestant only: the switches are
//     the process's, so each contestant is a process of its own.
//
//   engine_pages gate <requests page address> <rounds> <requests per run>
//     Loads the requests page (bench/engine/pages/requests.html) serially
//     and in parallel, each in a fresh window of one of two off-the-record
//     profiles alike but for the gate: one whose request interceptor is the
//     program's gate over the site's whitelist, one without an interceptor.
//     The profiles take turns (gated first in even rounds, open first in odd
//     ones), after one run of each not counted. For each run:
//       gate <serial|parallel> <gated|open> <round> ms <ms> failed <n> checks <n> refused <n> check_ns <ns>
//     ms: the page's own time from its first request to its last answer.
#include "PageStopwatch.h"
#include "WhitelistGate.h"

#include "platform/htmlcontrol/EngineEnvironment.h"
#include "platform/webengine/EngineFeatures.h"
#include "platform/webengine/EngineStart.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const QString kJitSwitch = QStringLiteral("--js-flags=--jitless");

void showIn(QWebEngineView &view, QWebEnginePage *page)
{
    view.setPage(page);
    view.resize(1200, 800);
    view.show();
}

// What a loaded page recorded of itself, as JSON.
const QString kPageMarks = QStringLiteral(R"((function () {
    const navigation = performance.getEntriesByType('navigation')[0];
    return JSON.stringify({
        done: window.benchDone !== undefined ? window.benchDone : navigation.loadEventEnd,
        script: window.benchScriptMs,
        phases: window.benchPhases || [],
        wasm: typeof WebAssembly,
    });
})())");

QByteArray millis(double ms)
{
    return QByteArray::number(ms, 'f', 3);
}

// One page's line: "page <address> wasm <type> finished=<ms> done=<ms> ...".
QByteArray pageLine(const QString &address, double finished, const QJsonObject &marks)
{
    QByteArray line = "page " + address.toUtf8() + " wasm " + marks.value(QLatin1String("wasm")).toString().toUtf8()
        + " finished=" + millis(finished) + " done=" + millis(marks.value(QLatin1String("done")).toDouble());
    if (marks.contains(QLatin1String("script")))
        line += " script=" + millis(marks.value(QLatin1String("script")).toDouble());
    for (const QJsonValue &phase : marks.value(QLatin1String("phases")).toArray())
        line += ' ' + phase[0].toString().toUtf8() + '=' + millis(phase[1].toDouble());
    return line;
}

int timePages(const QStringList &addresses)
{
    QWebEngineView view;
    auto *page = new QWebEnginePage(QWebEngineProfile::defaultProfile(), &view);
    showIn(view, page);
    PageStopwatch stopwatch(*page);
    stopwatch.load(QUrl(addresses.first()));
    for (const QString &address : addresses.mid(1)) {
        const double finished = stopwatch.load(QUrl(address));
        const QJsonObject marks = QJsonDocument::fromJson(stopwatch.evaluate(kPageMarks).toString().toUtf8()).object();
        std::printf("%s\n", pageLine(address, finished, marks).constData());
        std::fflush(stdout);
    }
    return 0;
}

int timeGate(const QString &address, int rounds, int requests)
{
    WhitelistGate gate;
    // Alike in everything but the interceptor: off the record, with the
    // engine's features as the program leaves them.
    QWebEngineProfile gated;
    QWebEngineProfile open;
    for (QWebEngineProfile *profile : {&gated, &open})
        platform::EngineFeatures::switchOffUnneeded(profile);
    gated.setUrlRequestInterceptor(gate.interceptor());

    const auto run = [&](const char *mode, bool isGated, int round) {
        QUrl url(address);
        url.setQuery(QStringLiteral("mode=%1&n=%2").arg(QLatin1String(mode)).arg(requests));
        QWebEngineView view;
        auto *page = new QWebEnginePage(isGated ? &gated : &open, &view);
        showIn(view, page);
        PageStopwatch stopwatch(*page);
        gate.resetCounts();
        stopwatch.load(url, QStringLiteral("done"));
        const double ms = stopwatch.evaluate(QStringLiteral("window.benchRequestMs")).toDouble();
        const int failed = stopwatch.evaluate(QStringLiteral("window.benchFailed")).toInt();
        if (round >= 0) {
            std::printf("gate %s %s %d ms %.3f failed %d checks %lld refused %lld check_ns %lld\n", mode,
                        isGated ? "gated" : "open", round, ms, failed, gate.checks(), gate.refused(),
                        gate.checkNs());
            std::fflush(stdout);
        }
    };
    for (const char *mode : {"serial", "parallel"}) {
        run(mode, true, -1);
        run(mode, false, -1);
        for (int round = 0; round < rounds; ++round) {
            run(mode, round % 2 == 0, round);
            run(mode, round % 2 != 0, round);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const bool withJit = argc > 2 && std::strcmp(argv[2], "--with-jit") == 0;
    platform::EngineStart::prepare();
    if (withJit) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains(kJitSwitch.toLatin1()))
            qFatal("the program's engine switches no longer hold %s", qPrintable(kJitSwitch));
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.replace(kJitSwitch.toLatin1(), QByteArray()).simplified());
    }
    QApplication app(argc, argv);
    platform::EngineStart::start();
    const QStringList arguments = app.arguments().mid(withJit ? 3 : 2);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "pages" && arguments.size() >= 2)
        return timePages(arguments);
    if (mode == "gate" && arguments.size() == 3)
        return timeGate(arguments.at(0), arguments.at(1).toInt(), arguments.at(2).toInt());
    std::fprintf(stderr, "usage: engine_pages pages [--with-jit] <warm-up address> <address>...\n"
                         "       engine_pages gate <requests page address> <rounds> <requests per run>\n");
    return 2;
}
