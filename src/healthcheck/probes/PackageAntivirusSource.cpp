#include "healthcheck/probes/PackageAntivirusSource.h"

#include "healthcheck/probes/DpkgStatus.h"
#include "healthcheck/probes/KnownAntivirus.h"

PackageAntivirusSource::PackageAntivirusSource(QString root)
    : m_root(std::move(root))
{
}

std::optional<std::vector<AntivirusProduct>> PackageAntivirusSource::query()
{
    std::vector<AntivirusProduct> found;
    const auto status = DpkgStatus::read(m_root);
    if (!status)
        return std::nullopt;
    for (const KnownAntivirus &known : KnownAntivirus::all()) {
        for (const QString &package : known.packages) {
            if (const auto *p = status->installed(package)) {
                found.push_back({known.displayName, p->version, known.vendor, known.updateTool});
                break;
            }
        }
    }
    return found;
}
