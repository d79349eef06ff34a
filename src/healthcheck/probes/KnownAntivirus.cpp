#include "healthcheck/probes/KnownAntivirus.h"

const std::vector<KnownAntivirus> &KnownAntivirus::all()
{
    static const std::vector<KnownAntivirus> table = {
        {QStringLiteral("ClamAV"), QStringLiteral("Cisco Talos"), QStringLiteral("/usr/bin/freshclam"),
         {QStringLiteral("clamav")}, {}},
        {QStringLiteral("Kaspersky Endpoint Security for Linux"), QStringLiteral("Kaspersky"),
         QStringLiteral("/opt/kaspersky/kesl/bin/kesl-control"), {QStringLiteral("kesl")},
         {QStringLiteral("opt/kaspersky/kesl")}},
        {QStringLiteral("ESET Endpoint Antivirus for Linux"), QStringLiteral("ESET"),
         QStringLiteral("/opt/eset/eea/sbin/startd"), {QStringLiteral("eea")}, {QStringLiteral("opt/eset/eea")}},
        {QStringLiteral("Sophos Anti-Virus for Linux"), QStringLiteral("Sophos"),
         QStringLiteral("/opt/sophos-av/bin/savupdate"), {}, {QStringLiteral("opt/sophos-av")}},
        {QStringLiteral("Dr.Web for Linux"), QStringLiteral("Doctor Web"),
         QStringLiteral("/opt/drweb.com/bin/drweb-ctl"), {}, {QStringLiteral("opt/drweb.com")}},
    };
    return table;
}
