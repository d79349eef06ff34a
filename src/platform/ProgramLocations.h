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
    // True when the user may create and replace files in `directory`.
    virtual bool isWritableDirectory(const QString &directory) const = 0;
};

class SystemProgramLocations : public ProgramLocations {
public:
    QString executableDirectory() const override;
    QString userDataDirectory() const override;
    bool isWritableDirectory(const QString &directory) const override;
};

} // namespace platform
