/*
 * Runs external command-line programs for tests, blocking until they end, and tells which of a
 * list are absent from the PATH.
 */
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <initializer_list>

// A command-line tool run to its end, its output and errors together.
struct ToolResult {
    // The exit code, or -1 when the tool could not start, crashed or ran out of time; `output`
    // then holds the reason instead of what the tool printed.
    int status = -1;
    QString output;
};

inline ToolResult runTool(const QString &program, const QStringList &arguments,
                          const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                          const QString &workingDirectory = QString(), int timeoutMs = 300000)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    // waitForFinished is false both for a failed start and for a timeout. After a timeout the
    // destructor of `process` kills the tool.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return {-1, program + QStringLiteral(" did not finish: ") + process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// Those of `tools` that are not on the PATH.
inline QStringList missingTools(std::initializer_list<const char *> tools)
{
    QStringList missing;
    for (const char *tool : tools) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing.append(QString::fromLatin1(tool));
    }
    return missing;
}
