#pragma once

#include <QString>

// Whether this program's own package is the newest the package manager
// offers. Only the package lists already on the computer are asked, never the
// network: a version the lists do not know yet is not seen until the system
// next refreshes them, as its updater does on its own.
class ProgramUpdateProbe {
public:
    enum class State {
        Current,        // the installed version is the one the package manager would install
        UpdateWaiting,  // the package manager would install another version
        NotPackaged,    // the package is not installed: the program runs from elsewhere
        NoTool,         // the package manager's query tool is not installed
        ToolFailed,     // it failed, timed out or was interrupted
        Unreadable,     // its answer was not understood
    };

    struct Found {
        State state = State::Unreadable;
        QString installed;   // when known
        QString candidate;   // when known
        int exitCode = -1;   // for ToolFailed: -1 when it did not finish
    };

    virtual ~ProgramUpdateProbe();

    // `package` names the program's package as the package manager does.
    virtual Found check(const QString &package) = 0;
};
