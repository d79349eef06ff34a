/*
 * Looks up prepared results by program name alone, whatever the arguments, and journals each
 * command line. One mutex guards both answers and journal, so workers may run commands while a
 * test changes the answers.
 */
#include "platform/testing/ScriptedCommandRunner.h"

#include <QFile>
#include <QMutexLocker>

namespace platform {

CommandRunner::Result ScriptedCommandRunner::run(const QString &program, const QStringList &arguments, int)
{
    QMutexLocker lock(&m_mutex);
    m_calls.append((QStringList{program} + arguments).join(u' '));
    // An unknown program gets a default-constructed result.
    return m_answers.value(program);
}

void ScriptedCommandRunner::answer(const QString &program, int exitCode, const QByteArray &output,
                                   const QByteArray &errors)
{
    QMutexLocker lock(&m_mutex);
    Result r;
    r.started = true;
    r.finished = true;
    r.exitCode = exitCode;
    r.output = output;
    r.errors = errors;
    m_answers.insert(program, r);
}

void ScriptedCommandRunner::answerFromFile(const QString &program, int exitCode, const QString &outputFile)
{
    QFile file(outputFile);
    QByteArray output;
    if (file.open(QIODevice::ReadOnly))
        output = file.readAll();
    // The lock is left to answer: the mutex is not recursive, so holding it here would deadlock.
    // An unreadable file gives empty output with the same exit code.
    answer(program, exitCode, output);
}

void ScriptedCommandRunner::crash(const QString &program)
{
    QMutexLocker lock(&m_mutex);
    Result r;
    // Only started is set; finished keeps its default, unlike in answer.
    r.started = true;
    m_answers.insert(program, r);
}

void ScriptedCommandRunner::forget(const QString &program)
{
    QMutexLocker lock(&m_mutex);
    m_answers.remove(program);
}

QStringList ScriptedCommandRunner::calls() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

} // namespace platform
