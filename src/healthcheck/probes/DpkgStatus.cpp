/*
 * Builds a lookup of installed packages from the text of dpkg's status file. The parser collects
 * the first line of each field until a blank line, then addParagraph turns the collected fields
 * into a package and stores it under its plain name and under "name:arch", so that installed()
 * needs a single lookup for either form.
 */
#include "healthcheck/probes/DpkgStatus.h"

#include <QDir>
#include <QFile>
#include <QList>

namespace {

void addParagraph(QHash<QString, DpkgStatus::Package> &packages, const QHash<QByteArray, QByteArray> &fields)
{
    // "install ok installed": wanted, no error, unpacked and configured.
    const QList<QByteArray> status = fields.value("status").simplified().split(' ');
    // "deinstall ok config-files" fails here, so a removed package with leftover configuration is
    // not listed. An empty paragraph fails too, which makes repeated blank lines harmless.
    if (status.size() != 3 || status[2] != "installed")
        return;
    DpkgStatus::Package p;
    p.name = QString::fromUtf8(fields.value("package").trimmed());
    if (p.name.isEmpty())
        return;
    p.version = QString::fromUtf8(fields.value("version").trimmed());
    // "Source: openssl (3.0.11-1)" names the source with its own version.
    QByteArray source = fields.value("source").trimmed();
    if (const qsizetype space = source.indexOf(' '); space >= 0)
        source.truncate(space);
    p.source = source.isEmpty() ? p.name : QString::fromUtf8(source);
    p.shortDescription = QString::fromUtf8(fields.value("description").trimmed());
    const QString arch = QString::fromUtf8(fields.value("architecture").trimmed());
    // The first architecture keeps the plain name: after libc6 for amd64 and then i386, "libc6"
    // finds amd64, and both full names exist.
    if (!packages.contains(p.name))
        packages.insert(p.name, p);
    if (!arch.isEmpty())
        packages.insert(p.name + u':' + arch, p);
}

} // namespace

DpkgStatus DpkgStatus::parse(const QByteArray &statusFile)
{
    DpkgStatus result;
    QHash<QByteArray, QByteArray> fields;
    for (const QByteArray &raw : statusFile.split('\n')) {
        QByteArray line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty()) {
            addParagraph(result.m_packages, fields);
            fields.clear();
            continue;
        }
        if (line.startsWith(' ') || line.startsWith('\t'))
            continue;   // continuation lines: only first lines are used
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        // Keys are lower-cased because addParagraph looks them up that way.
        fields.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1));
    }
    // The last paragraph may end without a blank line after it.
    addParagraph(result.m_packages, fields);
    return result;
}

std::optional<DpkgStatus> DpkgStatus::read(const QString &root)
{
    QFile file(QDir(root).filePath(QStringLiteral("var/lib/dpkg/status")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.readAll());
}

const DpkgStatus::Package *DpkgStatus::installed(const QString &name) const
{
    // The returned pointer refers into this object's hash and must not outlive it.
    const auto it = m_packages.constFind(name);
    return it == m_packages.constEnd() ? nullptr : &it.value();
}
