#pragma once

#include <QString>

namespace platform {

// Where the program lives and where the user's own data may go.
class ProgramLocations {
public:
    virtual ~ProgramLocations();

    // The directory of the running executable, without a trailing separator.
    virtual QString executableDirectory() const = 0;
    // The user's data directory: $XDG_DATA_HOME, by default ~/.local/share.
    virtual QString userDataDirectory() const = 0;
    // True when `directory` is the user's own: it belongs to the user who runs
    // the program, who may create and replace files in it. A folder the
    // superuser owns is never counted as the user's own, also not for the
    // superuser: every system folder belongs to root, so ownership cannot
    // tell root's own folders from the ones the package manager keeps.
    virtual bool isUsersOwnDirectory(const QString &directory) const = 0;
};

class SystemProgramLocations : public ProgramLocations {
public:
    QString executableDirectory() const override;
    QString userDataDirectory() const override;
    bool isUsersOwnDirectory(const QString &directory) const override;
};

} // namespace platform
