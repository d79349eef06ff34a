#pragma once

#include "platform/system/CommandRunner.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace platform {

// Command runner double: answers each program with a prepared result; a
// program without an answer counts as not installed. Records the command
// lines it was asked to run. Thread-safe, as probes call it from workers.
class ScriptedCommandRunner : public CommandRunner {
public:
    Result run(const QString &program, const QStringList &arguments, int timeoutMs) override;

    void answer(const QString &program, int exitCode, const QByteArray &output, const QByteArray &errors = {});
    void answerFromFile(const QString &program, int exitCode, const QString &outputFile);
    void crash(const QString &program);
    // The program counts as not installed again.
    void forget(const QString &program);

    QStringList calls() const;   // "program arg1 arg2 ..." per call

private:
    mutable QMutex m_mutex;
    QHash<QString, Result> m_answers;
    QStringList m_calls;
};

} // namespace platform
