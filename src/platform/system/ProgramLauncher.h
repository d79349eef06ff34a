#pragma once

#include <QString>

namespace platform {

// Starts separately installed programs the way the desktop would, and
// answers the few questions asked before starting one.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher();

    // The value of the environment variable `name`; empty when it is not set.
    virtual QString environmentValue(const QString &name) const = 0;
    // True when `path` names an existing file.
    virtual bool fileExists(const QString &path) const = 0;
    // Starts the file at `path` without waiting for it. False when it could
    // not be started; callers may ignore that.
    virtual bool start(const QString &path) = 0;
};

// Runs an executable file as a detached process; any other file is handed to
// the desktop, which opens it with the application associated with its type.
class DesktopProgramLauncher : public ProgramLauncher {
public:
    QString environmentValue(const QString &name) const override;
    bool fileExists(const QString &path) const override;
    bool start(const QString &path) override;
};

} // namespace platform
