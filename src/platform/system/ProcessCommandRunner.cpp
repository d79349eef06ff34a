/*
 * Runs one child process per call and blocks the calling thread until the child exits, the time is
 * up or another thread interrupts. The two threads meet only in an atomic counter, which run()
 * polls for a change. A result that is started but not finished means the child crashed or was
 * killed here.
 */
#include "platform/system/ProcessCommandRunner.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

namespace platform {

namespace {

// How often a waiting run looks whether it was interrupted.
constexpr int kInterruptCheckMs = 50;

QProcessEnvironment commandEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("C"));
    return environment;
}

} // namespace

ProcessCommandRunner::ProcessCommandRunner()
    : m_environment(commandEnvironment())
{
}

CommandRunner::Result ProcessCommandRunner::run(const QString &program, const QStringList &arguments,
                                                int timeoutMs)
{
    // Read before the child starts, so an interrupt during its start still ends this run, while an
    // earlier one doesn't.
    const unsigned interruptsAtStart = m_interrupts.load();
    Result result;
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return result;
    result.started = true;
    // QProcess belongs to this thread, so an interrupt from another thread
    // is noticed here and the child killed from here.
    const QDeadlineTimer deadline(timeoutMs);
    bool finished = false;
    while (!finished && !deadline.hasExpired() && m_interrupts.load() == interruptsAtStart) {
        // A limit of 120 ms gives waits of about 50, 50 and 20 ms. A deadline without end reports
        // -1 as its remaining time, hence the separate case.
        const qint64 left = deadline.isForever() ? kInterruptCheckMs : deadline.remainingTime();
        finished = process.waitForFinished(int(qBound(qint64(1), left, qint64(kInterruptCheckMs))))
                || process.state() == QProcess::NotRunning;
    }
    if (!finished) {
        process.kill();
        // Reaps the killed child; what it wrote until then is still returned.
        process.waitForFinished(1000);
        result.output = process.readAllStandardOutput();
        return result;
    }
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    return result;
}

void ProcessCommandRunner::interrupt()
{
    ++m_interrupts;
}

} // namespace platform
