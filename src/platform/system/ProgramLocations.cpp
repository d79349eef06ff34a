/*
 * Answers each question afresh and keeps no state: Qt knows the executable's folder, the
 * environment names the data folder and the file system tells who owns a directory.
 */
#include "platform/system/ProgramLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

ProgramLocations::~ProgramLocations() = default;

QString SystemProgramLocations::executableDirectory() const
{
    return QCoreApplication::applicationDirPath();
}

QString SystemProgramLocations::userDataDirectory() const
{
    // Read here rather than through QStandardPaths, which appends the
    // organisation and application names on its own.
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value counts as unset: "data" gives ~/.local/share, while "/srv/data/" gives
    // "/srv/data".
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

bool SystemProgramLocations::isUsersOwnDirectory(const QString &directory) const
{
    const QByteArray path = QFile::encodeName(directory);
    if (path.isEmpty())
        return false;
    struct stat status {};
    const uid_t user = ::geteuid();
    // stat() follows links, so the target's owner counts. Creating files in a directory takes
    // search permission as well as write permission.
    return user != 0 && ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_uid == user && ::access(path.constData(), W_OK | X_OK) == 0;
}

} // namespace platform
