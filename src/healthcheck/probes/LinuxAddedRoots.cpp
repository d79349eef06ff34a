#include "healthcheck/probes/LinuxAddedRoots.h"

#include "platform/system/CommandRunner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <filesystem>
#include <system_error>

namespace {

constexpr int kCommandTimeoutMs = 10000;
// Enough for any sane chain of links; a loop ends here too.
constexpr int kMaxLinkHops = 16;
// More than any certificate file holds; what lies beyond is not compared.
constexpr qint64 kMaxCertificateBytes = 1 << 20;

const QString kDistributionRoots = QStringLiteral("/usr/share/ca-certificates/");
const QString kLocalRoots = QStringLiteral("/usr/local/share/ca-certificates");
const QString kLinkedRoots = QStringLiteral("/etc/ssl/certs");
// The bundles update-ca-certificates writes (and the names other systems'
// software looks for them by): every trusted root in one file, not one added.
const QStringList kBundles = {QStringLiteral("ca-certificates.crt"), QStringLiteral("ca-bundle.crt"),
                              QStringLiteral("ca-bundle.trust.crt")};

QString hostPath(const QString &root, const QString &systemPath)
{
    return QDir(root).filePath(systemPath.mid(1));
}

// Follows `systemPath` from link to link inside `root` (absolute targets
// name the system's own paths, not this process's) to what it finally names;
// empty when that does not exist.
QString resolve(const QString &root, QString systemPath)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        const QString host = hostPath(root, systemPath);
        const QFileInfo info(host);
        if (!info.isSymbolicLink())
            return info.exists() ? systemPath : QString();
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(QFile::encodeName(host).toStdString(), error);
        if (error)
            return {};
        const QString next = QFile::decodeName(QByteArray::fromStdString(target.string()));
        systemPath = QDir::cleanPath(next.startsWith(u'/') ? next : QFileInfo(systemPath).path() + u'/' + next);
    }
    return {};
}

} // namespace

LinuxAddedRoots::LinuxAddedRoots(platform::CommandRunner &commands, QString home, QString root)
    : m_commands(commands)
    , m_home(std::move(home))
    , m_root(std::move(root))
{
}

QStringList LinuxAddedRoots::trustedServerAuthorities(const QByteArray &listing)
{
    // A line is the nickname, blanks, and the trust for servers, e-mail and
    // code; the heading's second line has no blank within it.
    static const QRegularExpression trust(QStringLiteral(R"(^([A-Za-z]*),([A-Za-z]*),([A-Za-z]*)$)"));
    static const QRegularExpression blank(QStringLiteral(R"(\s)"));
    QStringList names;
    for (const QByteArray &raw : listing.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype split = line.lastIndexOf(blank);
        if (split < 0)
            continue;
        const auto attributes = trust.match(line.mid(split + 1));
        const QString nickname = line.left(split).trimmed();
        // "c" is only a valid authority; "C" is trusted to vouch for servers.
        if (attributes.hasMatch() && !nickname.isEmpty() && attributes.captured(1).contains(u'C'))
            names.append(nickname);
    }
    return names;
}

QStringList LinuxAddedRoots::machineAdditions(const QString &root)
{
    QStringList added;
    // A certificate counts once: reached by several links, or copied beside
    // its hash link as well as added the documented way.
    QSet<QByteArray> seen;
    const auto note = [&](const QString &shown, const QString &resolved) {
        if (resolved.isEmpty())
            return;
        QFile file(hostPath(root, resolved));
        if (!QFileInfo(file).isFile())
            return;
        QByteArray key = file.open(QIODevice::ReadOnly) ? file.read(kMaxCertificateBytes).trimmed() : QByteArray();
        if (key.isEmpty())
            key = "file:" + resolved.toUtf8();
        if (seen.contains(key))
            return;
        seen.insert(key);
        added.append(shown);
    };

    const QString local = hostPath(root, kLocalRoots);
    QDirIterator files(local, {QStringLiteral("*.crt")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString systemPath = kLocalRoots + u'/' + QDir(local).relativeFilePath(files.next());
        note(systemPath, resolve(root, systemPath));
    }

    const QDir linked(hostPath(root, kLinkedRoots));
    for (const QFileInfo &entry : linked.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!entry.isSymbolicLink() || kBundles.contains(entry.fileName()))
            continue;
        const QString resolved = resolve(root, kLinkedRoots + u'/' + entry.fileName());
        if (resolved.startsWith(kDistributionRoots))
            continue;
        if (QFileInfo(resolved).path() == kLinkedRoots && kBundles.contains(QFileInfo(resolved).fileName()))
            continue;
        note(resolved, resolved);
    }
    added.sort();
    return added;
}

void LinuxAddedRoots::readUserStore(Found &found)
{
    const QString store = QDir(m_home).filePath(QStringLiteral(".pki/nssdb"));
    if (!QFileInfo(store).isDir())
        return;
    found.userStorePath = store;
    // The engine keeps its certificates in cert9.db; a folder without one
    // holds none, and certutil would only fail on it.
    if (!QFileInfo(QDir(store).filePath(QStringLiteral("cert9.db"))).isFile()) {
        found.userStore = UserStore::Read;
        return;
    }
    // Listing opens the database read-only.
    const auto listed = m_commands.run(QStringLiteral("certutil"),
                                       {QStringLiteral("-L"), QStringLiteral("-d"), QStringLiteral("sql:") + store},
                                       kCommandTimeoutMs);
    if (!listed.started) {
        found.userStore = UserStore::NoReader;
        return;
    }
    if (!listed.finished || listed.exitCode != 0) {
        found.userStore = UserStore::ReadFailed;
        return;
    }
    found.userStore = UserStore::Read;
    found.userRoots = trustedServerAuthorities(listed.output);
}

AddedRootsProbe::Found LinuxAddedRoots::find()
{
    Found found;
    readUserStore(found);
    found.machineRoots = machineAdditions(m_root);
    return found;
}
