// Start-up as the customer sees it: from the moment a process is started to
// the login page's last request, a sentinel picture at the end of the page,
// and when the page itself was asked for, for the program and for the yardstick (a bare engine window loading the
// same page), alternating, N runs each. Teardown is not counted: each
// process is killed once its sentinel arrived. At that moment the memory of
// the whole process tree (PSS) and the main process's peak (VmHWM) are read.
//
// The race serves the demo site's pages itself, on the demo configuration's
// port, with the sentinel added to the login page.
//
// Usage: startup_race <runs> <port> <www folder> <program> <yardstick>
//   (bench/startup/race.sh runs it offscreen and on a virtual X display)
#include "sitehttp/StaticHttpServer.h"
#include "support/ProcessTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <signal.h>

namespace {

const QString kSentinel = QStringLiteral("/startup-sentinel.gif");
// The smallest GIF there is: one transparent pixel.
const QByteArray kPixel = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");

qint64 statusField(qint64 pid, const char *field)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

struct Run {
    double pageAsked = 0;
    double seconds = 0;
    qint64 treePssKb = 0;
    qint64 peakKb = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class Race {
public:
    Race(quint16 port, const QString &www)
    {
        m_server.setRoot(www);
        QFile login(www + QStringLiteral("/login.html"));
        if (!login.open(QIODevice::ReadOnly))
            qFatal("no login.html in %s", qPrintable(www));
        QByteArray page = login.readAll();
        page.replace("</body>", "<img src=\"" + kSentinel.toUtf8() + "\" width=1 height=1 alt=\"\"></body>");
        m_server.addRoute(QStringLiteral("/login.html"), page);
        m_server.addRoute(kSentinel, kPixel, "image/gif");
        if (!m_server.listen(port))
            qFatal("cannot listen on port %d: %s", port, qPrintable(m_server.errorString()));
        QObject::connect(&m_server, &sitehttp::StaticHttpServer::requestServed, &m_server,
                         [this](const QString &path, int) {
                             if (path == QLatin1String("/login.html") && m_pageAskedNs == 0)
                                 m_pageAskedNs = m_clock.nsecsElapsed();
                             if (path == kSentinel)
                                 m_arrived = true;
                         });
    }

    QString loginAddress() const { return m_server.url(QStringLiteral("/login.html")).toString(); }

    Run run(const QString &program, const QStringList &arguments)
    {
        QTemporaryDir home;
        for (const char *dir : {"runtime", "config", "data", "cache"})
            QDir(home.path()).mkpath(QString::fromLatin1(dir));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        QProcess process;
        process.setProcessEnvironment(env);
        // STARTUP_RACE_VERBOSE=1 passes the processes' own words through.
        if (!qEnvironmentVariableIsSet("STARTUP_RACE_VERBOSE")) {
            process.setStandardOutputFile(QProcess::nullDevice());
            process.setStandardErrorFile(QProcess::nullDevice());
        } else {
            process.setProcessChannelMode(QProcess::ForwardedChannels);
        }
        m_arrived = false;
        m_pageAskedNs = 0;
        m_clock.start();
        process.start(program, arguments);
        while (!m_arrived) {
            if (m_clock.elapsed() > 60000 || process.state() == QProcess::NotRunning)
                qFatal("%s: no sentinel (%s)", qPrintable(program),
                       process.state() == QProcess::NotRunning ? "it ended" : "timed out");
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        Run run;
        run.seconds = double(m_clock.nsecsElapsed()) / 1e9;
        run.pageAsked = double(m_pageAskedNs) / 1e9;
        const QList<qint64> tree = processTree(process.processId());
        for (const qint64 pid : tree)
            run.treePssKb += pssKbOf(pid);
        run.peakKb = statusField(process.processId(), "VmHWM:");
        for (const qint64 pid : tree)
            ::kill(pid_t(pid), SIGKILL);
        process.waitForFinished(10000);
        // The engine's helpers go with their parent; a moment for them to.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return run;
    }

private:
    sitehttp::StaticHttpServer m_server;
    bool m_arrived = false;
    QElapsedTimer m_clock;
    qint64 m_pageAskedNs = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "usage: startup_race <runs> <port> <www> <program> <yardstick>\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    Race race(quint16(std::atoi(argv[2])), QString::fromLocal8Bit(argv[3]));
    const QString program = QString::fromLocal8Bit(argv[4]);
    const QString yardstick = QString::fromLocal8Bit(argv[5]);
    std::vector<Run> ours, bare;
    // One of each first, not counted: the disk cache is warm for both.
    race.run(program, {QStringLiteral("/a")});
    race.run(yardstick, {race.loginAddress()});
    for (int i = 0; i < runs; ++i) {
        if (i % 2 == 0) {
            ours.push_back(race.run(program, {QStringLiteral("/a")}));
            bare.push_back(race.run(yardstick, {race.loginAddress()}));
        } else {
            bare.push_back(race.run(yardstick, {race.loginAddress()}));
            ours.push_back(race.run(program, {QStringLiteral("/a")}));
        }
    }
    const auto column = [](const std::vector<Run> &runs, auto field) {
        std::vector<double> values;
        for (const Run &run : runs)
            values.push_back(double(run.*field));
        return median(values);
    };
    std::printf("%-10s %12s %12s %14s %14s\n", "", "page asked", "seconds", "tree PSS MiB", "main peak MiB");
    for (const auto &[name, runs] : {std::pair{"program", &ours}, std::pair{"bare", &bare}})
        std::printf("%-10s %12.3f %12.3f %14.1f %14.1f\n", name, column(*runs, &Run::pageAsked),
                    column(*runs, &Run::seconds), column(*runs, &Run::treePssKb) / 1024,
                    column(*runs, &Run::peakKb) / 1024);
    std::printf("ratio      %12.2f %12.2f %14.2f %14.2f   (medians of %d runs each)\n",
                column(ours, &Run::pageAsked) / column(bare, &Run::pageAsked),
                column(ours, &Run::seconds) / column(bare, &Run::seconds),
                column(ours, &Run::treePssKb) / column(bare, &Run::treePssKb),
                column(ours, &Run::peakKb) / column(bare, &Run::peakKb), runs);
    // Each program run against the bare run beside it: the machine's drift
    // over the whole race moves this less than the ratio of the medians.
    const auto paired = [&](auto field) {
        std::vector<double> ratios;
        for (size_t i = 0; i < ours.size(); ++i)
            ratios.push_back(double(ours[i].*field) / double(bare[i].*field));
        return median(ratios);
    };
    std::printf("paired     %12.2f %12.2f %14.2f %14.2f   (median of the %d runs' ratios)\n",
                paired(&Run::pageAsked), paired(&Run::seconds), paired(&Run::treePssKb), paired(&Run::peakKb),
                runs);
    return 0;
}
