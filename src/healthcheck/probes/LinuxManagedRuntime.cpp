#include "healthcheck/probes/LinuxManagedRuntime.h"

#include <QDir>
#include <QFileInfo>

LinuxManagedRuntime::LinuxManagedRuntime(QString root)
    : m_root(std::move(root))
{
}

const std::vector<LinuxManagedRuntime::Version> &LinuxManagedRuntime::versions()
{
    static const std::vector<Version> table = {
        {QStringLiteral("4.0"),
         {QStringLiteral("usr/lib/mono/4.5"), QStringLiteral("usr/lib/mono/4.0"),
          QStringLiteral("usr/share/dotnet/shared/Microsoft.NETCore.App"),
          QStringLiteral("usr/lib/dotnet/shared/Microsoft.NETCore.App")}},
        {QStringLiteral("3.5"), {QStringLiteral("usr/lib/mono/3.5")}},
        {QStringLiteral("3.0"), {QStringLiteral("usr/lib/mono/3.0")}},
        {QStringLiteral("2.0.50727"), {QStringLiteral("usr/lib/mono/2.0")}},
        {QStringLiteral("1.1.4322"), {QStringLiteral("usr/lib/mono/1.1")}},
        {QStringLiteral("1.0"), {QStringLiteral("usr/lib/mono/1.0")}},
    };
    return table;
}

QString LinuxManagedRuntime::findVersion()
{
    const QDir root(m_root);
    for (const Version &version : versions()) {
        for (const QString &directory : version.directories) {
            if (QFileInfo(root.filePath(directory)).isDir())
                return version.text;
        }
    }
    return kNone;
}
