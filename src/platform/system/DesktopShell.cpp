#include "platform/system/DesktopShell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace platform {

bool DesktopShell::openAddress(const QString &address)
{
    // Strict parsing: an address that needs repair to be valid is not what
    // its owner meant, so it is not opened.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

bool DesktopShell::startProgram(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

} // namespace platform
