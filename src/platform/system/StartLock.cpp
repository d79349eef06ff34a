#include "platform/system/StartLock.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <syslog.h>

namespace platform {

QString StartLock::homeLockPath()
{
    // A relative XDG_STATE_HOME is invalid by the base directory rules.
    const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
    const QString stateHome = !configured.isEmpty() && QDir::isAbsolutePath(configured)
        ? QDir::cleanPath(configured)
        : QDir::homePath() + QStringLiteral("/.local/state");
    return stateHome + QStringLiteral("/kestrelview/instance.lock");
}

void StartLock::reportOnTerminalAndInLog(const QString &line)
{
    const QByteArray text = line.toUtf8();
    qWarning("%s", text.constData());
    ::syslog(LOG_USER | LOG_WARNING, "%s", text.constData());
}

StartLock::StartLock(const InstanceChannel &channel, QString homeLock, Report report)
    : m_report(std::move(report))
{
    QString problem;
    if (channel.prepare(&problem)) {
        m_lock = std::make_unique<QLockFile>(channel.directory() + QStringLiteral("/start.lock"));
        return;
    }
    m_forTheRun = true;
    m_lock = std::make_unique<QLockFile>(homeLock);
    m_report(QStringLiteral("kestrelview: instance folder %1 not used: %2. A start cannot hand over to "
                            "a running instance; one instance at a time is kept by the lock %3")
                 .arg(channel.directory(), problem, homeLock));
}

StartLock::~StartLock() = default;

StartLock::Turn StartLock::acquire(int timeoutMs)
{
    if (m_forTheRun)
        return acquireForTheRun();
    return m_lock->tryLock(timeoutMs) ? Turn::Taken : Turn::NotTaken;
}

StartLock::Turn StartLock::acquireForTheRun()
{
    // Only the last folder is made private; the ones above belong to the
    // user's home as they are.
    const QString folder = QFileInfo(m_lock->fileName()).absolutePath();
    if (QDir().mkpath(QFileInfo(folder).absolutePath()))
        ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    if (m_lock->tryLock(0))
        return Turn::Taken;
    if (m_lock->error() == QLockFile::LockFailedError) {
        m_report(QStringLiteral("kestrelview: not started: another instance is running (it holds %1)")
                     .arg(m_lock->fileName()));
        return Turn::AnotherInstanceRuns;
    }
    // Refusing every start over a lock that cannot exist would lock the
    // customer out of the bank; two instances are the lesser harm.
    m_report(QStringLiteral("kestrelview: the lock %1 cannot be made; this instance runs without one")
                 .arg(m_lock->fileName()));
    return Turn::NotTaken;
}

void StartLock::release()
{
    if (!m_forTheRun)
        m_lock->unlock();
}

} // namespace platform
