/*
 * Runs one child process per call, blocking the caller until it ends or a wait times out, and
 * fills the result as far as the run got. One that does not start leaves the defaults; one that
 * overruns is killed and its output so far returned, with finished still false.
 */
#include "platform/ProcessCommandRunner.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace platform {

CommandRunner::Result ProcessCommandRunner::run(const QString &program, const QStringList &arguments,
                                                int timeoutMs)
{
    Result result;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    // A command that reads its input gets end of file at once instead of waiting for the timeout.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return result;
    result.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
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

} // namespace platform
