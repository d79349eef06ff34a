// What the locked-down engine costs, side by side in one run:
//   1. the script compiler's switch (--js-flags=--jitless, among the
//      program's engine switches): the demo login page and a script-heavy
//      statement page (1,000 rows built by script, bench/engine/pages),
//      each loaded by the engine without its compiler, as the program runs
//      it, and with it; a fresh process per contestant and round, the
//      contestants taking turns;
//   2. the request gate: a page of many requests to the bank's own server,
//      in a profile whose interceptor is the program's gate over the site's
//      whitelist and in one without an interceptor, in turns in one process.
// It prints medians, quartiles and ratios (CostTable).
//
// Usage: engine_bench <rounds> <port> <www folder> <fixtures folder> <engine_pages> [<requests per run>]
//   (bench/engine/run.sh runs it offscreen)
#include "CostTable.h"
#include "EngineCourse.h"

#include <QCoreApplication>
#include <QHash>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// One page's measures by name ("finished", "done", "script", the script's
// phases), one value per process, in the order the page program gave them.
struct PageTimes {
    QStringList names;
    QHash<QString, std::vector<double>> values;
};

// One process of a contestant: its times of each page, by address; fails
// the bench when the contestant's engine is not what it claims (WebAssembly
// goes with the compiler).
void readPages(const QStringList &lines, bool withJit, QHash<QString, PageTimes> &times)
{
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() < 6 || f[0] != QLatin1String("page") || f[2] != QLatin1String("wasm"))
            qFatal("unexpected line from engine_pages: %s", qPrintable(line));
        if ((f[3] == QLatin1String("undefined")) == withJit)
            qFatal("the engine %s its compiler: typeof WebAssembly is %s", withJit ? "lacks" : "has",
                   qPrintable(f[3]));
        PageTimes &page = times[f[1]];
        for (const QString &measure : f.mid(4)) {
            const QString name = measure.section(QLatin1Char('='), 0, 0);
            if (!page.names.contains(name))
                page.names.append(name);
            page.values[name].push_back(measure.section(QLatin1Char('='), 1).toDouble());
        }
    }
}

// What each measure of a page is, in the table.
QString measureLabel(const QString &name)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("finished"), QStringLiteral("load finished")},
        {QStringLiteral("done"), QStringLiteral("page's done mark")},
        {QStringLiteral("script"), QStringLiteral("its script")},
    };
    return labels.value(name, QStringLiteral("  script: ") + name);
}

void benchCompiler(EngineCourse &course, int rounds)
{
    const QString warm = course.address(QStringLiteral("/bench-warm.html")).toString();
    const QString login = course.address(QStringLiteral("/login.html")).toString();
    const QString statement = course.address(QStringLiteral("/bench-statement.html")).toString();
    QHash<QString, PageTimes> times[2]; // [0] the program's engine, [1] with the compiler
    const auto runOne = [&](bool withJit, bool counted) {
        QStringList arguments{QStringLiteral("pages")};
        if (withJit)
            arguments << QStringLiteral("--with-jit");
        arguments << warm << login << statement;
        QHash<QString, PageTimes> scratch;
        readPages(course.run(arguments), withJit, counted ? times[withJit ? 1 : 0] : scratch);
    };
    // One of each first, not counted: the disk cache is warm for both.
    runOne(false, false);
    runOne(true, false);
    for (int round = 0; round < rounds; ++round) {
        runOne(round % 2 != 0, true);
        runOne(round % 2 == 0, true);
        std::fprintf(stderr, "compiler: round %d of %d\n", round + 1, rounds);
    }

    const CostTable table(QStringLiteral("no JIT (program)"), QStringLiteral("JIT"));
    table.printHeading(QStringLiteral("The script compiler: the program's engine (--js-flags=--jitless) against "
                                      "the same engine with it, %1 rounds, a process each")
                           .arg(rounds));
    const auto rows = [&](const QString &page, const char *name) {
        const PageTimes &ours = times[0][page];
        const PageTimes &other = times[1][page];
        for (const QString &measure : ours.names)
            table.printRow(QStringLiteral("%1: %2").arg(QLatin1String(name), measureLabel(measure)),
                           ours.values[measure], other.values[measure]);
    };
    rows(login, "login page");
    rows(statement, "statement");
}

void benchGate(EngineCourse &course, int rounds, int requests)
{
    const QStringList lines = course.run({QStringLiteral("gate"),
                                          course.address(QStringLiteral("/bench-requests.html")).toString(),
                                          QString::number(rounds), QString::number(requests)});
    // Every run asks for all its pictures: the counted ones and one of each
    // mode and profile before them.
    const int served = course.takePicturesServed();
    if (served != (rounds + 1) * 2 * 2 * requests)
        qFatal("the server answered %d of the pages' %d requests", served, (rounds + 1) * 2 * 2 * requests);
    std::map<QString, std::vector<double>> ms; // "<mode> <gated|open>"
    qint64 checks = 0;
    qint64 checkNs = 0;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() != 14 || f[0] != QLatin1String("gate"))
            qFatal("unexpected line from engine_pages: %s", qPrintable(line));
        const bool gated = f[2] == QLatin1String("gated");
        if (f[7].toInt() != 0 || f[11].toInt() != 0)
            qFatal("%s: requests failed or were refused", qPrintable(line));
        // The gated profile asks the gate about every request (and the page
        // itself), the open one never.
        if (gated ? f[9].toInt() < requests : f[9].toInt() != 0)
            qFatal("%s: the gate was asked %s", qPrintable(line), qPrintable(f[9]));
        ms[f[1] + QLatin1Char(' ') + f[2]].push_back(f[5].toDouble());
        if (gated) {
            checks += f[9].toLongLong();
            checkNs += f[13].toLongLong();
        }
    }

    const CostTable table(QStringLiteral("gated"), QStringLiteral("open"), requests);
    table.printHeading(QStringLiteral("The request gate: %1 requests to the bank's server, a profile with the "
                                      "program's gate against one without, %2 rounds")
                           .arg(requests)
                           .arg(rounds));
    table.printRow(QStringLiteral("serial fetches, all answered"), ms["serial gated"], ms["serial open"]);
    table.printRow(QStringLiteral("parallel pictures, all loaded"), ms["parallel gated"], ms["parallel open"]);
    std::printf("the whitelist check itself: %.2f us per request (%lld checks)\n",
                checks ? double(checkNs) / double(checks) / 1000 : 0.0, checks);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "usage: engine_bench <rounds> <port> <www> <fixtures> <engine_pages> [<requests>]\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const int requests = argc > 6 ? std::atoi(argv[6]) : 500;
    EngineCourse course(quint16(std::atoi(argv[2])), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                        QString::fromLocal8Bit(argv[5]));
    benchCompiler(course, rounds);
    benchGate(course, rounds, requests);
    return 0;
}
