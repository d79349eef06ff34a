#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// Runs a system command to completion and hands back what it printed. Used by
// probes that ask system tools (package manager, firewall tools) for facts.
// Safe to call from a worker thread.
class CommandRunner {
public:
    struct Result {
        bool started = false;   // false: not installed or not executable
        bool finished = false;  // false: crashed or timed out
        int exitCode = -1;
        QByteArray output;      // standard output
        QByteArray errors;      // standard error
    };

    virtual ~CommandRunner();

    // `program` is started directly with `arguments` (no command interpreter)
    // in the C locale, so its output does not depend on the user's language.
    virtual Result run(const QString &program, const QStringList &arguments, int timeoutMs) = 0;

    // Ends the runs in progress on any thread as soon as possible; they
    // report that they did not finish. Lets a program that quits stop the
    // commands its workers wait for instead of waiting out their timeouts.
    // Runs started afterwards are not affected. Does nothing by default.
    virtual void interrupt();
};

} // namespace platform
