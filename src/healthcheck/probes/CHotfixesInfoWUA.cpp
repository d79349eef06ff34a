/*
 * Lists pending security updates by joining a simulated upgrade with the installed-package
 * database. A query reads the database, runs apt-get only when the package state differs from that
 * of the last good answer, parses the kept answer and makes a record of each installed package's
 * upgrade that has a security origin. Records, error and kept answer are members changed without a
 * lock, so queries on one object must not overlap.
 */
#include "healthcheck/probes/CHotfixesInfoWUA.h"

#include "healthcheck/probes/AptSimulation.h"
#include "healthcheck/probes/DpkgStatus.h"
#include "platform/system/CommandRunner.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <cstdio>

namespace {

// Reading the package lists of a large system takes a few seconds.
constexpr int kTimeoutMs = 120000;

} // namespace

CHotfixesInfoWUA::CHotfixesInfoWUA(platform::CommandRunner &packageManager, QString root)
    : m_packageManager(packageManager)
    , m_root(std::move(root))
{
}

// Returns the number of records gathered so far, not the code, so a caller learns of a failure
// only from lastError(). A ret of -1 is printed as ffffffff.
int CHotfixesInfoWUA::fail(int code, long long ret)
{
    m_lastError = Error(code);
    m_lastErrorValue = ret;
    std::printf("Error:%d, ret = %x\n", code, unsigned(ret));
    std::fflush(stdout);
    return int(m_records.size());
}

QString CHotfixesInfoWUA::infoAddress(const QString &originLabel, const QString &sourcePackage)
{
    // Package names are lower-case letters, digits and "+-."; anything else
    // did not come from the package manager and makes no address.
    static const QRegularExpression name(QStringLiteral("^[a-z0-9][a-z0-9+.-]*$"));
    if (!name.match(sourcePackage).hasMatch())
        return {};
    // Encoding matters for names with a plus sign: "libsigc++" becomes "libsigc%2B%2B".
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(sourcePackage));
    if (originLabel.startsWith(QLatin1String("Debian")))
        return QStringLiteral("https://security-tracker.debian.org/tracker/source-package/") + encoded;
    if (originLabel.startsWith(QLatin1String("Ubuntu")))
        return QStringLiteral("https://launchpad.net/ubuntu/+source/") + encoded + QStringLiteral("/+changelog");
    return {};
}

QByteArray CHotfixesInfoWUA::packageStateFingerprint(const QString &root)
{
    const QDir base(root);
    QByteArray fingerprint;
    const auto add = [&](const QFileInfo &info) {
        fingerprint += info.filePath().toUtf8() + ' ' + QByteArray::number(info.size()) + ' '
                     + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '\n';
    };
    // A missing file still adds its line, so the file's later appearance changes the fingerprint.
    for (const char *file : {"var/lib/dpkg/status", "var/lib/apt/extended_states"})
        add(QFileInfo(base.filePath(QString::fromLatin1(file))));
    for (const char *dir : {"var/lib/apt/lists", "etc/apt"}) {
        QStringList entries;
        QDirIterator it(base.filePath(QString::fromLatin1(dir)), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries.append(it.next());
        // Directory iteration promises no order; unsorted, the same files could give a different
        // fingerprint and cause a needless run.
        entries.sort();
        for (const QString &entry : entries)
            add(QFileInfo(entry));
    }
    return fingerprint;
}

int CHotfixesInfoWUA::QueryMissingSecurityUpdates()
{
    m_records.clear();
    m_lastError = NoError;
    m_lastErrorValue = 0;

    // Read on every query, even when the kept answer is used again, because source names and
    // descriptions come from here.
    const auto status = DpkgStatus::read(m_root);
    if (!status)
        return fail(NoPackageDatabase, 0);

    // Taken before the run: if the state changes while apt-get works, the older fingerprint is
    // kept and the next query asks again.
    const QByteArray fingerprint = packageStateFingerprint(m_root);
    if (fingerprint != m_answeredFingerprint) {
        // A failed run must not leave a fingerprint that matches later. An empty one matches
        // nothing, since a computed one has at least two lines.
        m_answeredFingerprint.clear();
        // A simulation reads the local lists only: no download, no lock, no root.
        const auto run = m_packageManager.run(
            QStringLiteral("apt-get"),
            {QStringLiteral("-s"), QStringLiteral("-q"), QStringLiteral("-o"), QStringLiteral("Debug::NoLocking=true"),
             QStringLiteral("-o"), QStringLiteral("APT::Get::Show-User-Simulation-Note=false"),
             QStringLiteral("dist-upgrade")},
            kTimeoutMs);
        if (!run.started)
            return fail(CannotStart, 0);
        if (!run.finished || run.exitCode != 0)
            return fail(SearchFailed, run.finished ? run.exitCode : -1);
        m_answer = run.output;
        m_answeredFingerprint = fingerprint;
    }

    const AptSimulation::Result simulation = AptSimulation::parse(m_answer);
    for (const AptSimulation::Upgrade &upgrade : simulation.upgrades) {
        const QString origin = AptSimulation::securityOrigin(upgrade);
        // New packages pulled in by an upgrade are not missing patches.
        if (origin.isEmpty() || upgrade.installedVersion.isEmpty())
            continue;
        // "Debian-Security:12/stable-security" splits into the suite "stable-security" and the
        // label "Debian-Security", whose start selects the address in infoAddress.
        const QString suite = origin.section(u'/', -1);
        const QString label = origin.section(u':', 0, 0);
        // The result points into status, which lives until the query returns. Without an entry,
        // the package name up to any ":arch" serves as the source name.
        const DpkgStatus::Package *installed = status->installed(upgrade.package);
        const QString source = installed ? installed->source : upgrade.package.section(u':', 0, 0);

        CHotfixesInfo info;
        info.bulletinNumber = suite + u' ' + upgrade.newVersion;
        info.title = upgrade.package + u' ' + upgrade.newVersion;
        info.description = installed ? installed->shortDescription : QString();
        info.kbNumber = upgrade.installedVersion;
        info.infoAddress = infoAddress(label, source);
        info.package = upgrade.package;
        info.sourcePackage = source;
        m_records.append(info);
    }
    // Checked after the loop, so that the upgrades read before the bad line still become records.
    if (simulation.malformedLine > 0)
        return fail(BadUpdate, simulation.malformedLine);
    return int(m_records.size());
}
