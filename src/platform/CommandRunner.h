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
};

} // namespace platform
