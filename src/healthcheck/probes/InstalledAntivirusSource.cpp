#include "healthcheck/probes/InstalledAntivirusSource.h"

#include "healthcheck/probes/DpkgStatus.h"
#include "healthcheck/probes/KnownAntivirus.h"

#include <QDir>
#include <QFileInfo>

InstalledAntivirusSource::InstalledAntivirusSource(QString root)
    : m_root(std::move(root))
{
}

std::optional<std::vector<AntivirusProduct>> InstalledAntivirusSource::query()
{
    std::vector<AntivirusProduct> found;
    const QDir root(m_root);
    std::optional<DpkgStatus> status;
    bool statusRead = false;
    for (const KnownAntivirus &known : KnownAntivirus::all()) {
        bool present = false;
        for (const QString &path : known.installPaths)
            present = present || QFileInfo(root.filePath(path)).isDir();
        if (!present)
            continue;
        if (!statusRead) {
            status = DpkgStatus::read(m_root);
            statusRead = true;
        }
        QString version;
        for (const QString &package : known.packages) {
            if (const auto *p = status ? status->installed(package) : nullptr) {
                version = p->version;
                break;
            }
        }
        found.push_back({known.displayName, version, known.vendor, known.updateTool});
    }
    return found;
}
