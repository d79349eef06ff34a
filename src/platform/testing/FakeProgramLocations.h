#pragma once

#include "platform/ProgramLocations.h"

#include <QSet>

namespace platform {

// Locations a test chooses; directories are writable unless listed read-only.
class FakeProgramLocations : public ProgramLocations {
public:
    QString executableDirectory() const override { return executableDir; }
    QString userDataDirectory() const override { return userDataDir; }
    bool isWritableDirectory(const QString &directory) const override
    {
        return !readOnlyDirectories.contains(directory);
    }

    QString executableDir;
    QString userDataDir;
    QSet<QString> readOnlyDirectories;
};

} // namespace platform
