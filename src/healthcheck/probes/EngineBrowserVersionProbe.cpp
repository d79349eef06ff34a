#include "healthcheck/probes/EngineBrowserVersionProbe.h"

#include "healthcheck/probes/DpkgStatus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>

#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <link.h>

EngineBrowserVersionProbe::EngineBrowserVersionProbe(QString root, std::function<QString()> version,
                                                     std::function<QString()> library)
    : m_root(std::move(root))
    , m_version(std::move(version))
    , m_library(std::move(library))
{
}

std::optional<QString> EngineBrowserVersionProbe::readVersion()
{
    if (!m_version)
        return std::nullopt;
    return m_version().trimmed();
}

std::optional<BrowserVersionProbe::Package> EngineBrowserVersionProbe::enginePackage()
{
    QMutexLocker lock(&m_mutex);
    if (m_searched)
        return m_package;
    const QString library = m_library ? m_library() : QString();
    const QString name = library.isEmpty() ? QString() : owningPackage(m_root, library);
    // A failed search is not kept: the package database may be readable
    // at the next check.
    if (name.isEmpty())
        return std::nullopt;
    Package package{name, name.section(u':', 0, 0)};
    if (const auto status = DpkgStatus::read(m_root)) {
        if (const DpkgStatus::Package *installed = status->installed(name))
            package.source = installed->source;
    }
    m_searched = true;
    m_package = package;
    return m_package;
}

QString EngineBrowserVersionProbe::engineVersion()
{
    return QString::fromLatin1(qWebEngineChromiumVersion());
}

QString EngineBrowserVersionProbe::engineLibrary()
{
    // The loader's list of loaded objects names the engine's library. (The
    // address of one of its functions may point into this executable's own
    // stubs, so it cannot tell.)
    QString found;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            const QString path = QString::fromLocal8Bit(info->dlpi_name ? info->dlpi_name : "");
            if (!QFileInfo(path).fileName().startsWith(QLatin1String("libQt6WebEngineCore.so")))
                return 0;
            *static_cast<QString *>(data) = path;
            return 1;
        },
        &found);
    return found;
}

QString EngineBrowserVersionProbe::owningPackage(const QString &root, const QString &file)
{
    // Lists name files as they were unpacked; since the merge of /usr a
    // library under /lib is the same file as under /usr/lib, and the loader
    // may report either, or a link to it.
    QSet<QByteArray> names;
    const auto addSpellings = [&names](const QString &path) {
        if (path.isEmpty())
            return;
        names.insert(path.toLocal8Bit());
        if (path.startsWith(QLatin1String("/usr/")))
            names.insert(path.mid(4).toLocal8Bit());
        else
            names.insert(QByteArrayLiteral("/usr") + path.toLocal8Bit());
    };
    addSpellings(QDir::cleanPath(file));
    const QString rootPath = QDir(root).canonicalPath();
    const QString prefix = rootPath == QLatin1String("/") ? QString() : rootPath;
    const QString canonical = QFileInfo(prefix + QDir::cleanPath(file)).canonicalFilePath();
    if (!canonical.isEmpty() && canonical.startsWith(prefix))
        addSpellings(canonical.mid(prefix.size()));

    const QDir info(QDir(root).filePath(QStringLiteral("var/lib/dpkg/info")));
    const QStringList lists = info.entryList({QStringLiteral("*.list")}, QDir::Files, QDir::Name);
    for (const QString &list : lists) {
        QFile f(info.filePath(list));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        while (!f.atEnd()) {
            const QByteArray line = f.readLine().trimmed();
            if (names.contains(line))
                return list.chopped(5);
        }
    }
    return {};
}
