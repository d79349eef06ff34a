#pragma once

#include "platform/system/ProgramLocations.h"

#include <QSet>

namespace platform {

// Locations a test chooses; directories are the user's own unless listed as
// someone else's.
class FakeProgramLocations : public ProgramLocations {
public:
    QString executableDirectory() const override { return executableDir; }
    QString userDataDirectory() const override { return userDataDir; }
    bool isUsersOwnDirectory(const QString &directory) const override
    {
        return !foreignDirectories.contains(directory);
    }

    QString executableDir;
    QString userDataDir;
    QSet<QString> foreignDirectories;
};

} // namespace platform
