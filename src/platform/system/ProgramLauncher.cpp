#include "platform/system/ProgramLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

ProgramLauncher::~ProgramLauncher() = default;

QString DesktopProgramLauncher::environmentValue(const QString &name) const
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

bool DesktopProgramLauncher::fileExists(const QString &path) const
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool DesktopProgramLauncher::start(const QString &path)
{
    const QFileInfo file(path);
    // Desktop openers refuse to run programs, so executables are run
    // directly; documents go to their associated application.
    if (file.isFile() && file.isExecutable())
        return QProcess::startDetached(file.absoluteFilePath(), {}, file.absolutePath());
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

} // namespace platform
