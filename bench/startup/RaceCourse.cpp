#include "RaceCourse.h"

#include "support/FreshHome.h"

#include "support/ProcessTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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

} // namespace

RaceCourse::RaceCourse(quint16 port, const QString &www)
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

QString RaceCourse::loginAddress() const
{
    return m_server.url(QStringLiteral("/login.html")).toString();
}

StartupRun RaceCourse::run(const Contestant &contestant)
{
    QTemporaryDir home;
    const QProcessEnvironment env = freshHomeEnvironment(home);
    QProcess process;
    process.setProcessEnvironment(env);
    // STARTUP_RACE_VERBOSE=1 passes the processes' own words through.
    if (!qEnvironmentVariableIsSet("STARTUP_RACE_VERBOSE")) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    } else {
        process.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    const QStringList arguments = contestant.arguments(home.path());
    m_arrived = false;
    m_pageAskedNs = 0;
    m_clock.start();
    process.start(contestant.program, arguments);
    while (!m_arrived) {
        if (m_clock.elapsed() > 60000 || process.state() == QProcess::NotRunning)
            qFatal("%s: no sentinel (%s)", qPrintable(contestant.name),
                   process.state() == QProcess::NotRunning ? "it ended" : "timed out");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    StartupRun run;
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
