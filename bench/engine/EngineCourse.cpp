#include "EngineCourse.h"

#include "support/FreshHome.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <utility>

namespace {

constexpr int kRunTimeoutMs = 10 * 60 * 1000;
const QString kPicture = QStringLiteral("/bench-pixel.gif");
// The smallest GIF there is: one transparent pixel.
const QByteArray kPixel = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");

QByteArray fixture(const QString &folder, const char *name)
{
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no %s in %s", name, qPrintable(folder));
    return file.readAll();
}

} // namespace

EngineCourse::EngineCourse(quint16 port, const QString &www, const QString &fixtures, QString pagesProgram)
    : m_program(std::move(pagesProgram))
{
    m_server.setRoot(www);
    // The page a process loads first, so that its page process is running.
    m_server.addRoute(QStringLiteral("/bench-warm.html"), "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                                          "<title>warm</title></head><body></body></html>");
    m_server.addRoute(QStringLiteral("/bench-statement.html"), fixture(fixtures, "statement.html"));
    m_server.addRoute(QStringLiteral("/bench-requests.html"), fixture(fixtures, "requests.html"));
    m_server.addRoute(kPicture, kPixel, "image/gif");
    if (!m_server.listen(port))
        qFatal("cannot listen on port %d: %s", port, qPrintable(m_server.errorString()));
    QObject::connect(&m_server, &sitehttp::StaticHttpServer::requestServed, &m_server,
                     [this](const QString &path, int status) {
                         if (path == kPicture && status == 200)
                             ++m_pictures;
                     });
}

QUrl EngineCourse::address(const QString &path) const
{
    return m_server.url(path);
}

QStringList EngineCourse::run(const QStringList &arguments)
{
    QTemporaryDir home;
    const QProcessEnvironment env = freshHomeEnvironment(home);
    QProcess process;
    process.setProcessEnvironment(env);
    // ENGINE_BENCH_VERBOSE=1 passes the engine's own words through.
    if (!qEnvironmentVariableIsSet("ENGINE_BENCH_VERBOSE"))
        process.setStandardErrorFile(QProcess::nullDevice());
    else
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    QObject::connect(&process, &QProcess::finished, &loop, [&loop] { loop.exit(0); });
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.exit(2);
    });
    timeout.start(kRunTimeoutMs);
    process.start(m_program, arguments);
    const int result = loop.exec();
    if (result != 0 || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(10000);
        qFatal("%s %s: %s (exit code %d)", qPrintable(m_program), qPrintable(arguments.join(QLatin1Char(' '))),
               result == 1 ? "timed out" : result == 2 ? "did not start" : "failed", process.exitCode());
    }
    QStringList lines;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            lines.append(QString::fromUtf8(line.trimmed()));
    return lines;
}

int EngineCourse::takePicturesServed()
{
    return std::exchange(m_pictures, 0);
}
