#include "platform/system/QSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {

QString key(const QString &section, const QString &name)
{
    return section + u'/' + name;
}

// Removes a file or a folder with everything in it. A symbolic link is
// removed as a link: the wipe must never reach outside the settings folder.
void removePath(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        QFile::remove(path);
    else if (info.isDir())
        QDir(path).removeRecursively();
}

} // namespace

QSettingsStore::QSettingsStore(QString baseDirectory)
    : m_base(baseDirectory.isEmpty()
                 ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                 : std::move(baseDirectory))
{
}

QString QSettingsStore::organisationDirectory() const
{
    return m_base + u'/' + QLatin1String(kOrganisation);
}

QString QSettingsStore::applicationFile() const
{
    return organisationDirectory() + u'/' + QLatin1String(kApplication) + QStringLiteral(".conf");
}

void QSettingsStore::deleteTree()
{
    // Open stores of this process cache the file; clearing through one first
    // keeps a later read in this process from seeing the old values.
    {
        QSettings settings(applicationFile(), QSettings::NativeFormat);
        settings.setAtomicSyncRequired(false);
        settings.clear();
        settings.sync();
    }
    removePath(organisationDirectory());
    // Qt keeps values shared by all applications of an organisation beside
    // the folder; they belong to the tree as well.
    removePath(organisationDirectory() + QStringLiteral(".conf"));
}

int QSettingsStore::readInt(const QString &section, const QString &name, int defaultValue)
{
    QSettings settings(applicationFile(), QSettings::NativeFormat);
    settings.setAtomicSyncRequired(false);
    bool ok = false;
    const int value = settings.value(key(section, name)).toInt(&ok);
    return ok ? value : defaultValue;
}

void QSettingsStore::writeInt(const QString &section, const QString &name, int value)
{
    QSettings settings(applicationFile(), QSettings::NativeFormat);
    settings.setAtomicSyncRequired(false);
    settings.setValue(key(section, name), value);
    settings.sync();
}

} // namespace platform
