#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The desktop's shell: opens addresses in the user's default handler and
// starts other programs. Neither waits for what it started.
class Shell {
public:
    virtual ~Shell();

    // Opens `address` (a web address or a local file) with the handler the
    // user chose for it. False when the address is not valid or no handler
    // took it.
    virtual bool openAddress(const QString &address) = 0;

    // Starts `program` with `arguments`, detached from this process; the
    // arguments reach the program as given, never through a command
    // interpreter. False when the program could not be started (for example
    // it is not installed).
    virtual bool startProgram(const QString &program, const QStringList &arguments = {}) = 0;
};

} // namespace platform
